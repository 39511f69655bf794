#include "core/ui/company.h"

#include "core/data/dm.h"
#include "core/ui/windows.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TCompany_frm* Company_frm = nullptr;
static Windows::Register<TCompany_frm> reg("Company_frm", Company_frm);

CompanyInfo Company::read() {
    const QVector<QSqlRecord>& rows = dm->qrycompany.rows();
    if (rows.isEmpty()) return {};
    const QSqlRecord& r = rows.first();
    return {r.value("userunitname").toString(), r.value("Contact").toString(), r.value("Address").toString(),
            r.value("Phone").toString()};
}

QString Company::name() {
    return read().userunitname;
}

void Company::save(const CompanyInfo& info) {
    const QVariantList values{info.userunitname, info.Contact, info.Address, info.Phone};
    if (dm->Exists("select 1 from company"))
        dm->ExecSQL("update company set userunitname = ?, Contact = ?, Address = ?, Phone = ?", values);
    else
        dm->ExecSQL("insert into company (userunitname, Contact, Address, Phone) values (?, ?, ?, ?)",
                    values);
    dm->qrycompany.refresh();
}

TCompany_frm::TCompany_frm(QWidget* parent) : QDialog(parent) {
    setObjectName("Company_frm");
    setWindowTitle("输入本软件单位的使用名称");
    auto* form = new QFormLayout;
    auto edit = [&](QLineEdit*& e, const char* name, const char* label) {
        e = new QLineEdit(this);
        e->setObjectName(name);
        e->setMaxLength(50);
        e->setMinimumWidth(280);
        form->addRow(label, e);
    };
    edit(edtName, "edtName", "公司信息：");
    edit(edtContact, "edtContact", "联系人：");
    edit(edtAddr, "edtAddr", "联系地址：");
    edit(edtTel, "edtTel", "电话：");

    btnOK = new QPushButton("确定", this);
    btnOK->setObjectName("btnOK");
    btnOK->setDefault(true);
    btnCancel = new QPushButton("取消", this);
    btnCancel->setObjectName("btnCancel");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, &TCompany_frm::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    const CompanyInfo c = Company::read();
    edtName->setText(c.userunitname);
    edtContact->setText(c.Contact);
    edtAddr->setText(c.Address);
    edtTel->setText(c.Phone);
}

void TCompany_frm::btnOKClick() {
    Company::save({edtName->text(), edtContact->text(), edtAddr->text(), edtTel->text()});
    accept();
}
