#pragma once
// The goods editor "商品操作信息": adds a goods (also one goods per chosen
// colour and model), edits one, or copies one into a new goods, with its
// picture. The saves themselves are GoodsStore::add and GoodsStore::update,
// each in one transaction.

#include "core/ui/b_caozuo.h"
#include "masterdata/goods.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QPixmap>
#include <QStringList>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class Tspcz_caozuo_frm : public Tb_caozuo_frm {
    Q_OBJECT
  public:
    explicit Tspcz_caozuo_frm(QWidget* parent = nullptr);

    int EditMode = 0;  // 0 add (also copy), 1 edit
    int CopyMode = 0;  // 1: a copy of GoodsCode
    QString GoodsCode; // the goods edited or copied
    QStringList ChosenColours, ChosenModels;
    QString PicturePath;         // where the picture was loaded from; empty without picture
    GoodsStore::Picture Picture; // kept in memory while editing
    QStringList SavedCodes;

    // The chosen list of "yanse" or "xinghao", and the text its combo shows.
    QStringList& chosen(const QString& column);
    void setChosenText(const QString& column, const QString& text);

    // Named controls; the editable ones are named after their column of `sp`.
    QLineEdit *mingcheng, *tiaoxingma, *guige, *leixing, *zbianhao, *xianxian, *shangxian;
    QLineEdit *lsjia, *jifen, *jinjia, *ygtc, *avgPrice;
    QLineEdit *miaoshu, *pfjia, *pfjia2, *pfjia3, *pfjia4, *pinyin; // on the page never shown
    QComboBox *danwei, *sfkb, *yanse, *xinghao, *sfjkc, *mc, *scchangjia, *candi;
    QLabel* Image1;
    QLabel* RzStatusBar1;
    QPushButton* RzButton1;         // category picker
    QPushButton* RzButton2;         // 选填颜色
    QPushButton* RzButton3;         // 选填型号
    QPushButton* RzButton4;         // 查看捆绑
    QPushButton* RzButton5;         // 查看 (discount type)
    QPushButton* RzButton6;         // 载入
    QPushButton* RzButton7;         // 清除
    QPushButton* RzButton8;         // 另存为
    QPushButton* RzButton9;         // 查看原图
    QList<QLineEdit*> StockEntries; // opening quantities, never shown

    // What a new bundle goods hands to the bundle window, which registers how
    // it opens for it (the bundle window belongs to stock).
    struct NewBundle {
        QString goods, name;              // code and name of the new bundle goods
        QString warehouse, warehouseName; // the first warehouse given an opening quantity
        double quantity = 0;              // the opening quantities together
    };
    using OpenBundle = std::function<void(QWidget* parent, const NewBundle& bundle)>;
    static void setBundleWindow(const OpenBundle& open);

  public slots:
    void FormShow() override;
    void RzBitBtn1Click() override; // 确定
    void mingchengExit();
    void RzButton1Click();
    void RzButton2Click();
    void RzButton3Click();
    void RzButton4Click();
    void RzButton5Click();
    void RzButton6Click();
    void RzButton7Click();
    void RzButton8Click();
    void RzButton9Click();

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void ShowRecord(const QSqlRecord& r) override;
    // The typed values of the controls named after the columns of `sp`.
    GoodsStore::Values values() const;
    RecordEdit::Values FieldValues() const override;

  private:
    void loadRow(bool copying);
    void showFields(const QSqlRecord& r, bool copying);
    void showPicture(const QByteArray& bytes);
    void leaveVariantCombo();
    void handOverBundle(const QString& code);
    QList<QPair<QString, QWidget*>> m_fields; // column -> control
    QPixmap m_pixmap;
    bool m_built = false; // the dialog's key filter sees events while the controls are made
    bool m_shown = false;
    bool m_saved = false;
    bool m_pictureChanged = false; // an edit writes the picture only when it was loaded or cleared here
};
extern Tspcz_caozuo_frm* spcz_caozuo_frm;
