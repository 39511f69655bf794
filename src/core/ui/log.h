#pragma once
// Logging in: the check of a name and password against table `log`, the login
// window "登陆" that makes a login current, and the check that guards the
// users-and-rights window when it is opened from the login window.

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace Login {
enum class Result { Ok, UnknownName, WrongPassword };
struct Outcome {
    Result result = Result::UnknownName;
    int id = 0;
    QString staffCode; // log.ywybianhao, empty when Null
};
// Names compare as the database compares text; passwords through
// Password::findLogin, letter case included (a Null password is the empty one).
Outcome check(const QString& name, const QString& password);
// "您输入的用户名有错误" or "您输入的密码有错误"; empty for Ok.
QString refusalText(Result result);
// Makes the checked login the current one of the data module.
void apply(const Outcome& outcome, const QString& name);
QStringList names(); // every login name, in table order
} // namespace Login

class TForm5 : public QDialog {
    Q_OBJECT
  public:
    explicit TForm5(QWidget* parent = nullptr);

    QLabel* Image1;
    QComboBox* RzComboBox1;
    QLineEdit* RzEdit1;
    QPushButton* RzBitBtn1;
    QPushButton* RzBitBtn2;
    QLabel* RzStatusPane1;

  public slots:
    void FormShow();
    void RzBitBtn1Click();
    void RzBitBtn2Click();
    void FormDblClick();
    // Every way of leaving without a login (取消, Esc, the close box) ends the program.
    void reject() override;

  protected:
    void showEvent(QShowEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

// Asks for the name and password of a login that holds the right to manage
// users and rights before that window opens from the login window.
class TLogCheck_frm : public QDialog {
    Q_OBJECT
  public:
    explicit TLogCheck_frm(QWidget* parent = nullptr);

    QLineEdit* RzEdit1; // user name
    QLineEdit* RzEdit2; // password
    QPushButton* RzBitBtn1;
    QPushButton* RzBitBtn2;

  public slots:
    void RzBitBtn1Click();
};

extern TForm5* Form5;
extern TLogCheck_frm* LogCheck_frm;
