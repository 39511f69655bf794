#pragma once
// The main window: the hub from which every work window opens, directly or
// through the two launcher pages. Its first showing runs the start-up dialogs
// (company name, login); closing it offers a backup of the database.

#include <QAbstractButton>
#include <QMainWindow>
#include <functional>

class QLabel;
class QPushButton;
class QTimer;

// A picture button: its normal picture, and the hover picture while the mouse
// is over it. Without pictures it draws a plain button with its hint.
class TPNGButton : public QAbstractButton {
    Q_OBJECT
  public:
    TPNGButton(const QString& name, int tag, const QSize& size, QWidget* parent);
    int tag() const { return m_tag; }
    void setImages(const QImage& normal, const QImage& over);
    QPixmap ImageNormal, ImageOver;
    QSize sizeHint() const override { return m_size; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    int m_tag;
    QSize m_size;
};

// A picture stretched over the widget (the bars' backgrounds); a gradient
// while it has none.
class TPictureArea : public QWidget {
    Q_OBJECT
  public:
    TPictureArea(const QString& name, const QColor& from, const QColor& to, Qt::Orientation o,
                 QWidget* parent);
    void setPicture(const QImage& picture);
    QImage picture() const { return m_picture; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QImage m_picture;
    QColor m_from, m_to;
    Qt::Orientation m_orientation;
};

class TMainFormhy_frm : public QMainWindow {
    Q_OBJECT
  public:
    explicit TMainFormhy_frm(QWidget* parent = nullptr);
    ~TMainFormhy_frm() override;

    // The first showing: resources, company name, login, caption, status bar,
    // picture skin. The main block calls it once the window is on screen. A
    // database error on the way is shown and ends the program (exit code 1).
    void FormShow();
    // The question asked when the window is closed; true when it may close.
    bool FormCloseQuery();

    // The seven-line question text.
    static QString closeQuestionText();

    TPictureArea* Image9;   // top bar background
    QLabel* Image10;        // banner
    TPictureArea* Image8;   // left bar background
    QWidget* memberPanel;   // the member panel's place
    QPushButton* RzBitBtn2; // 添加会员
    QPushButton* RzBitBtn5; // 兑换商品
    TPNGButton *PNGButton1, *PNGButton2, *PNGButton3, *PNGButton4, *PNGButton5, *PNGButton6, *PNGButton7,
        *PNGButton8, *PNGButton9, *PNGButton12;
    QLabel* RzStatusPane1;
    QLabel* RzStatusPane2;
    QLabel* RzClockStatus1;

  public slots:
    void PNGButton1Click();  // point of sale
    void PNGButton2Click();  // 会员管理
    void PNGButton3Click();  // 事件提醒
    void PNGButton4Click();  // 会员卡设置
    void PNGButton5Click();  // 商品设置
    void PNGButton6Click();  // 统计查询
    void PNGButton7Click();  // 库存查看
    void PNGButton8Click();  // sales document
    void PNGButton9Click();  // 退出
    void PNGButton12Click(); // count-card use
    void RzBitBtn2Click();   // 添加会员
    void RzBitBtn5Click();   // 兑换商品
    void N2Click();          // 升级数据库
    void N3Click();          // 备份恢复
    void N4Click();          // 用户及权限
    void N7Click();          // 清除所有数据
    void N8Click();          // 保留基本数据
    void N5Click();          // 登陆
    void N6Click();          // 公司信息
    void N10Click();         // 设置备份路径
    void N11Click();         // 打开备份路径
    void N13Click();         // 使用说明
    void N14Click();         // 在线咨询
    void N15Click();         // 视频帮助

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void firstShowing();
    void buildMenus();
    void showOperator();
    void showCaption();
    void runClearing(const std::function<void()>& clear);
    void ApplySkin();
    void BackupOnClose();
    void openGuarded(const QString& right, const QString& refusal, const QString& form,
                     bool maximized = false);

    QTimer* m_clock;
    QString m_memberCode; // the current member of the member panel; none yet
};

extern TMainFormhy_frm* MainFormhy_frm;
