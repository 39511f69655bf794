#pragma once
// The member editor: adds a member or edits the member list's current one.
// The card kind decides which card fields apply; once saved, the kind, the
// card number, the level, the points and the balances belong to the card
// business and are shown read-only here.

#include "core/ui/b_caozuo.h"

class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
struct MemberRecord;

class Tkhcz_caozuo_frm : public Tb_caozuo_frm {
    Q_OBJECT
  public:
    explicit Tkhcz_caozuo_frm(QWidget* parent = nullptr);

    QLineEdit* mingcheng;
    QLineEdit* pinyin;
    QComboBox* shuihao;     // card kind
    QGroupBox* RzGroupBox1; // the card: state and number
    QComboBox* kehuly;
    QLineEdit* zbianhao;
    QWidget* RzPanel2; // the password row
    QLineEdit* yinyangzh;
    QLineEdit* zhulxr;
    QGroupBox* RzGroupBox2; // stored-value and discount card
    QComboBox* zhuangtai;   // level; each item holds its lower points bound
    QLineEdit* xuqiu;
    QLineEdit* jifen;
    QLineEdit* yucunje;
    QGroupBox* RzGroupBox3; // count card
    QComboBox* numcountkind;
    QLineEdit* qiankuanje;
    QLineEdit* kaihuhang;
    QLineEdit* jiesuanje;
    QLineEdit* ywyxm; // adviser's name, the staff code in its hint
    QPushButton* SpeedButton1;
    QPushButton* SpeedButton2;
    QDateEdit* jdrq;
    QComboBox* zhengjianlx;
    QComboBox* kehulx;
    QComboBox* xingbie;
    QLabel* RzStatusPane1;
    QLabel* RzStatusPane2;

  public slots:
    void RzBitBtn1Click() override; // 确定
    void mingchengExit();
    void shuihaoChange();
    void zhuangtaiExit();
    void SpeedButton1Click();
    void SpeedButton2Click();

  protected:
    void ShowRecord(const QSqlRecord& r) override; // kind, state, level, figures and adviser too
    RecordEdit::Values FieldValues() const override;

  private:
    MemberRecord record() const;
    int m_id = 0; // the row edited; 0 adds
    // The edited member has no birthday: it stays empty unless a date is picked.
};
extern Tkhcz_caozuo_frm* khcz_caozuo_frm;
