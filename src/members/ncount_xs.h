#pragma once
// 计次卡会员消费: uses taken off a count card. The opener presets the member
// (Preset, or the property "MemberCode" read at show); the member code rides
// in the hint of `hymc`.

#include "members/cardmoneywindow.h"

class Tncount_xs_frm : public CardMoneyWindow {
    Q_OBJECT
  public:
    explicit Tncount_xs_frm(QWidget* parent = nullptr);

    QLineEdit* card;       // 会员卡号
    QLineEdit* hymc;       // 会员名称, the member code in its hint
    QLineEdit* leftcount;  // 可用次数
    QLineEdit* totalcount; // 累计消费
    QLineEdit* hylx;       // 计次类型
    QLineEdit* xfcount;    // 消费次数
    QLineEdit* djh;        // 自定义单据号

    void Preset(const QSqlRecord& member);

  public slots:
    void FormShow() override;
    void RzBitBtn1Click() override;
};

extern Tncount_xs_frm* ncount_xs_frm;
