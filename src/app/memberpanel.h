#pragma once
// The member panel in the centre of the main window: staff find a member by
// part of the card number or name, see the card data and the member's
// purchases in a date range, and start a sale, a recharge, a count-card use or
// a points exchange for that member. The chosen member's name shows in the
// search edit and its code rides in the edit's hint.

#include <QDate>
#include <QSqlRecord>
#include <QStringList>
#include <QVariantList>
#include <QWidget>
#include <functional>

class DataGrid;
class QAction;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSplitter;
class Tkh_frame_frm;

// The panel's statements, with their bound values.
namespace MemberPanelData {
struct Query {
    QString sql;
    QVariantList params;
};
// Members whose card number or name contains `text` (every member when empty).
Query search(const QString& text);
// The members whose card number is `card`, found by the card's index: a
// card read whole finds its member without reading every member.
Query byCard(const QString& card);
// The member's sales heads dated from `from` to `to`, with warehouse and member names.
Query heads(const QString& memberCode, const QDate& from, const QDate& to);
// The lines of one sale (by its serial), with the goods name.
Query lines(const QString& serial);
} // namespace MemberPanelData

class TMemberPanel : public QWidget {
    Q_OBJECT
  public:
    explicit TMemberPanel(QWidget* parent = nullptr);

    // The current member (empty when none), as last read.
    const QSqlRecord& member() const { return qryhy; }
    QString memberCode() const;

    // Opens the point of sale or the sales document with the current member
    // preset; afterwards the history and the member row are read again.
    void OpenSalesWindow(const QString& form, bool maximized);
    // The count-card use for the current count-card member.
    void UseCountCard();

    QGroupBox* RzGroupBox2; // member search
    QLineEdit* RzEdit1;
    QPushButton *RzBitBtn1, *RzBitBtn2, *RzBitBtn3; // 查找, 添加会员, 清除会员

    QGroupBox* RzGroupBox1; // 会员信息
    QLabel *zbianhao, *mingcheng, *shuihao, *zhuangtai, *xuqiu, *kehuly;
    QLabel *kindCaption1, *kindValue1, *kindCaption2, *kindValue2; // by the card kind
    QLabel* RzLabel6;                                              // 查看详细信息
    QGroupBox* RzGroupBox4;                                        // 会员其它信息
    QLabel *zhengjianlx, *zhengjianhao, *dianhua, *shouji, *dizhi, *qitams;

    QGroupBox* RzGroupBox3; // 客户购买商品记录
    QDateEdit *DateTimePicker1, *DateTimePicker2;
    QPushButton *RzBitBtn7, *RzBitBtn4, *RzBitBtn5, *RzBitBtn6;
    QSplitter* splitter;
    DataGrid* DBGridEh1; // sales heads
    QWidget* RzPanel9;   // the lines panel
    DataGrid* DBGridEh2; // sales lines
    QMenu *PopupMenu1, *PopupMenu2;
    QAction* N16; // 保存布局 of the heads
    QAction* N17; // 保存布局 of the lines
    QAction* N18; // 保存整体宽度

    Tkh_frame_frm* kh_frame_frm1;

  public slots:
    void RzBitBtn1Click(); // 查找
    void RzBitBtn2Click(); // 添加会员
    void RzBitBtn3Click(); // 清除会员
    void RzBitBtn7Click(); // history 查找
    void RzBitBtn4Click(); // 储值卡会员充值
    void RzBitBtn5Click(); // 兑换商品
    void RzBitBtn6Click(); // 计次卡充值
    void RzLabel6Click();  // 查看详细信息
    void DBGridEh1CellClick();
    void kh_frame_frm1RzButton1Click(); // 确定
    void kh_frame_frm1RzButton2Click(); // 取消
    void N16Click();
    void N17Click();
    void N18Click();

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;

  private:
    void SearchMember(const QString& text);
    void ChooseMember(const QString& code);
    void OpenMember(const QString& code); // qryhy on that code (none when empty)
    void ShowMember();
    void LoadHistory();
    void LoadLines();
    void placeFrame();
    void RechargeCard(const QString& kind, const std::function<int(QWidget*, const QString&)>& open);

    QSqlRecord qryhy;
    int m_linesWidth = 0; // to apply at the first showing
};
