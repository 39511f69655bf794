#pragma once
// The window of the shop's own row "输入本软件单位的使用名称" (the row itself:
// core/data/companyinfo.h).

#include "core/data/companyinfo.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

class TCompany_frm : public QDialog {
    Q_OBJECT
  public:
    explicit TCompany_frm(QWidget* parent = nullptr);

    QLineEdit* edtName;
    QLineEdit* edtContact;
    QLineEdit* edtAddr;
    QLineEdit* edtTel;
    QPushButton* btnOK;
    QPushButton* btnCancel;

  public slots:
    void btnOKClick();

  private:
    CompanyInfo Typed() const;
    void Show(const QSqlRecord& r); // the row into the edits, as shown
    RecordEdit::Shown m_read;
};

extern TCompany_frm* Company_frm;
