#pragma once
// The feedback window "在线咨询购买": a question or comment sent to the maker by
// an HTML form post, and a chat with the maker's support in QQ. The maker's
// addresses come from section `web` of "data/sys.ini".

#include "core/ui/workwindow.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace Feedback {
// The address under `key` of section `web`; empty when not configured.
QString address(const QString& key);

enum class Outcome { Sent, Refused, Failed };
// Posts the form to `feedback1` and then to `feedback2`; the first successful
// reply decides: Refused when it holds "错误信息". Failed when no endpoint
// answered, or `feedback1` is not configured.
Outcome send(const QString& product, const QString& contact, const QString& content);

// Shows the advertisement picture (address `picture`) in `image` when online;
// hides it otherwise. A failed download is shown, and the picture hidden.
bool showAdvert(QLabel* image);
} // namespace Feedback

class Tzx_frm : public WorkWindow {
    Q_OBJECT
  public:
    explicit Tzx_frm(QWidget* parent = nullptr);

    QString QQNumber;
    QString CompanyName;

    QLineEdit* ms;   // 软件全称
    QLineEdit* name; // 联系人/联系方式
    QPlainTextEdit* Memo1;
    QPushButton* Button1; // 发送
    QPushButton* Button2; // 关闭
    QPushButton* btnQQ;
    QLabel* Panel1; // its text shows where the picture is missing
    QLabel* Image1;
    QLabel* StatusBar1;

  public slots:
    void FormShow() override;
    void Button1Click();
    void btnQQClick();
};

extern Tzx_frm* zx_frm;
