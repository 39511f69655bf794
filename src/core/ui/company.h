#pragma once
// The shop's own row (table `company`) and its window "输入本软件单位的使用名称".
// Its name titles the main window and every printed report.

#include <QDialog>

class QLineEdit;
class QPushButton;

struct CompanyInfo {
    QString userunitname;
    QString Contact;
    QString Address;
    QString Phone;
};

namespace Company {
// The row as the data module holds it; all empty when there is none.
CompanyInfo read();
QString name();
// Appends the row when there is none, else changes it; the data module's
// copy is read again.
void save(const CompanyInfo& info);
} // namespace Company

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
};

extern TCompany_frm* Company_frm;
