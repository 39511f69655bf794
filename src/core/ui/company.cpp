/*
 * Edits the shop's own row in a dialog. The constructor reads Company::row() into four edits. Show
 * keeps the record and the values as shown in m_read. On 确定, Company::save writes the typed values
 * against m_read. When another PC changed the row meanwhile, only the fields it changed are shown
 * again and the rest of the typing stays. The dialog closes only after a successful save.
 */
#include "core/ui/company.h"

#include "core/ui/keptwork.h"
#include "core/ui/prompt.h"
#include "core/ui/windows.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TCompany_frm* Company_frm = nullptr;
// Registers this window type under "Company_frm" together with the global pointer.
static Windows::Register<TCompany_frm> reg("Company_frm", Company_frm);

TCompany_frm::TCompany_frm(QWidget* parent) : QDialog(parent) {
    setObjectName("Company_frm");
    setWindowTitle("输入本软件单位的使用名称");
    auto* form = new QFormLayout;
    auto edit = [&](QLineEdit*& e, const char* name, const char* label) {
        e = new QLineEdit(this);
        e->setObjectName(name);
        // Each field takes at most 50 characters.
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

    // When the read fails, the error is shown but the dialog is still built, with empty edits and
    // m_read left at its default.
    try {
        Show(Company::row());
    } catch (const DbError& e) {
        Prompt::error(e.reason());
    }
}

CompanyInfo TCompany_frm::Typed() const {
    return {edtName->text(), edtContact->text(), edtAddr->text(), edtTel->text()};
}

void TCompany_frm::Show(const QSqlRecord& r) {
    // A column missing from the record shows as empty text, so a row without one of these columns
    // still loads.
    auto value = [&](const char* column) {
        return r.indexOf(column) >= 0 ? r.value(column).toString() : QString();
    };
    edtName->setText(value("userunitname"));
    edtContact->setText(value("Contact"));
    edtAddr->setText(value("Address"));
    edtTel->setText(value("Phone"));
    // m_read pairs the stored record with the values as shown. save compares against it to tell
    // whether another PC changed the row.
    m_read = {r, Company::values(Typed())};
}

void TCompany_frm::btnOKClick() {
    try {
        // On either exception the dialog stays open. On Changed, Show is also called for the
        // fields that changed, which refreshes m_read so that a second 确定 saves against the new
        // row.
        Company::save(Typed(), m_read);
    } catch (const RecordEdit::Changed& changed) {
        // Changed at another PC meanwhile: what it changed shows anew, the rest keeps the typing.
        const QStringList fields = KeptWork::showChanged(this, m_read.stored, changed.current(),
                                                         [this](const QSqlRecord& r) { Show(r); });
        Prompt::message(KeptWork::message(changed.message(), fields));
        return;
    } catch (const DbError& e) {
        Prompt::error("保存失败：" + e.reason());
        return;
    }
    accept();
}
