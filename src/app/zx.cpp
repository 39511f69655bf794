/*
 * A consult-and-buy window that sends the user's question to the maker by posting a form and opens
 * a QQ chat with the maker's number. The Feedback functions read their addresses from section web
 * of the data module's ini file and do the network work; Tzx_frm only gathers the fields and
 * reports the outcome. The OEM values QQ and company1 are read once in the constructor, and
 * FormShow later decides from company1 whether the advertisement panel is used.
 */
#include "app/zx.h"

#include "core/data/dm.h"
#include "core/platform/internet.h"
#include "core/platform/shell.h"
#include "core/ui/uresourceload.h"
#include "core/ui/windows.h"
#include "core/ui/workwindow.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

Tzx_frm* zx_frm = nullptr;
static Windows::Register<Tzx_frm> reg("zx_frm", zx_frm);

namespace {
// The maker's own edition shows the offers of the maker's web site.
const char* const MakerCompany = "岚樟软件公司";
const char* const Caption = "在线咨询购买";
const char* const SentCaption = "向开发商反馈信息（在线即可发送）";
const char* const NotSent = "发送不成功！";
} // namespace

// Trimmed, so a key holding only spaces counts as not configured.
QString Feedback::address(const QString& key) {
    return dm->RzRegIniFile1.readString("web", key).trimmed();
}

// Both endpoints are posted to whenever feedback2 is set, even when the first post succeeded. The
// reply of the first one that succeeded is the one inspected.
Feedback::Outcome Feedback::send(const QString& product, const QString& contact, const QString& content) {
    const QString first = address("feedback1");
    if (first.isEmpty()) return Outcome::Failed;
    const QList<std::pair<QString, QString>> fields{
        {"title", product}, {"writer", contact}, {"content", content}, {"Submit", "发送"}};
    const Http::Reply r1 = Http::postForm(first, fields);
    const QString second = address("feedback2");
    // With no feedback2 no second post is made, and the default reply takes its place in the
    // choice below.
    const Http::Reply r2 = second.isEmpty() ? Http::Reply{} : Http::postForm(second, fields);
    // Example: r1 failed and r2 ok gives r2; both failed gives Failed.
    const Http::Reply* decides = r1.ok ? &r1 : r2.ok ? &r2 : nullptr;
    if (!decides) return Outcome::Failed;
    // A reply that arrived but whose page contains the error marker counts as Refused, which the
    // window reports the same way as Failed.
    return decides->text.contains("错误信息") ? Outcome::Refused : Outcome::Sent;
}

// The label is hidden first, so every false return leaves it hidden and the panel text behind it
// visible.
bool Feedback::showAdvert(QLabel* image) {
    image->hide();
    const QString url = address("picture");
    if (url.isEmpty() || !InternetState::online()) return false;
    const Http::Reply r = Http::get(url);
    // Only a failed download is reported to the user; a missing address, being offline or
    // undecodable picture data returns false silently.
    if (!r.ok) {
        Prompt::error(r.error);
        return false;
    }
    QPixmap picture;
    if (!picture.loadFromData(r.body)) return false;
    image->setPixmap(picture);
    image->show();
    return true;
}

Tzx_frm::Tzx_frm(QWidget* parent) : WorkWindow(parent) {
    setObjectName("zx_frm");
    setWindowTitle(Caption);
    // The OEM values must be loaded before QQNumber is read, since btnQQ's caption below is built
    // from it.
    if (UResourceLoad::oemInfo().isEmpty()) UResourceLoad::LoadResources(nullptr);
    QQNumber = UResourceLoad::oemValue("QQ");
    CompanyName = UResourceLoad::oemValue("company1");

    ms = new QLineEdit(this);
    ms->setObjectName("ms");
    name = new QLineEdit(this);
    name->setObjectName("name");
    auto* hint = new QLabel("区号/电话/邮件/QQ号码(请务必填写联系方式,以便我们第一时间联系您!)", this);
    hint->setObjectName("Label4");
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName("Memo1");
    Button1 = NamedButton(this, "Button1", "发送");
    Button2 = NamedButton(this, "Button2", "关闭");
    btnQQ = NamedButton(this, "btnQQ", "通过QQ直接交谈或留言 " + QQNumber);
    Panel1 = new QLabel("在线咨询", this);
    Panel1->setObjectName("Panel1");
    Panel1->setAlignment(Qt::AlignCenter);
    Panel1->setFrameShape(QFrame::StyledPanel);
    Panel1->setMinimumSize(220, 160);
    Panel1->setWordWrap(true);
    // Image1 fills Panel1 through the zero-margin layout, so while it is hidden the panel's own
    // wrapped text shows instead.
    Image1 = new QLabel(Panel1);
    Image1->setObjectName("Image1");
    Image1->setAlignment(Qt::AlignCenter);
    auto* panelLayout = new QVBoxLayout(Panel1);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->addWidget(Image1);
    StatusBar1 = new QLabel("提示：只要您在线，就可以通过此功能咨询。您将在24小时内得到回复。", this);
    StatusBar1->setObjectName("StatusBar1");
    StatusBar1->setFrameShape(QFrame::StyledPanel);

    auto* form = new QFormLayout;
    form->addRow("软件全称：", ms);
    form->addRow("联系人/联系方式：", name);
    form->addRow("", hint);
    form->addRow("咨询内容：", Memo1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnQQ);
    buttons->addStretch(1);
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    auto* body = new QHBoxLayout;
    body->addLayout(form, 1);
    body->addWidget(Panel1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addLayout(buttons);
    layout->addWidget(StatusBar1);
    resize(680, 360);

    connect(Button1, &QPushButton::clicked, this, &Tzx_frm::Button1Click);
    // Button2 closes the dialog as a rejection; nothing is sent.
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnQQ, &QPushButton::clicked, this, &Tzx_frm::btnQQClick);
}

// The product field is refilled from the OEM value softvernew on every show, replacing whatever
// was typed.
void Tzx_frm::FormShow() {
    ms->setText(UResourceLoad::oemValue("softvernew"));
    // In any other edition the picture stays hidden and the title stays 在线咨询购买.
    if (CompanyName != MakerCompany) {
        Image1->hide();
        return;
    }
    setWindowTitle("欢迎联系我们");
    if (!InternetState::online()) {
        Image1->hide();
        Panel1->setText("如果上网，此处可以看到本软件最新的优惠价格！");
        return;
    }
    Feedback::showAdvert(Image1);
}

// The online check comes before the field checks, so an offline user is told that first.
void Tzx_frm::Button1Click() {
    if (!InternetState::online()) {
        Prompt::message("您的电脑没上网，不能发送，请先上网。", "提示");
        return;
    }
    const struct {
        QWidget* control;
        bool empty;
        const char* text;
    } checks[] = {{ms, ms->text().isEmpty(), "请输入软件全称！！"},
                  {name, name->text().trimmed().isEmpty(), "请输入您的邮件和QQ号码！！"},
                  {Memo1, Memo1->toPlainText().isEmpty(), "请输入您要反馈（或询问）的内容！！"}};
    // Only the first empty field is reported and focused; the contact is trimmed before its check,
    // the product and content are not.
    for (const auto& c : checks) {
        if (!c.empty) continue;
        Prompt::warning(c.text, "提示");
        c.control->setFocus();
        return;
    }

    // The title shows progress while the send runs and is put back afterwards; a success then
    // replaces it with SentCaption.
    const QString caption = windowTitle();
    setWindowTitle("发送之中.........");
    Button1->setEnabled(false);
    // Button1 is disabled for the duration, so a second send cannot be started from it meanwhile.
    const Feedback::Outcome outcome = Feedback::send(ms->text(), name->text(), Memo1->toPlainText());
    Button1->setEnabled(true);
    setWindowTitle(caption);
    if (outcome == Feedback::Outcome::Sent) {
        Prompt::warning("发送成功！", "提示");
        setWindowTitle(SentCaption);
    } else {
        Prompt::warning(NotSent, "提示");
    }
}

// Without a handler for the tencent scheme no link is built.
void Tzx_frm::btnQQClick() {
    if (!Shell::handlesScheme("tencent")) {
        Prompt::message("此计算机没有安装 QQ软件 !");
        return;
    }
    // Both values are percent-encoded, so the link is plain ASCII and fromLatin1 keeps it
    // unchanged; a company name with spaces or Chinese characters travels as %XX escapes.
    const QByteArray link = "tencent://message/?uin=" + QUrl::toPercentEncoding(QQNumber) +
                            "&Site=" + QUrl::toPercentEncoding(CompanyName) + "&Menu=yes";
    OpenWithDesktop(QString::fromLatin1(link));
}
