#pragma once
// "商品提交": prepares the detail goods of a first split as the goods editor
// would, from the source goods with its prices divided by the detail quantity;
// 确定 hands it to the split window, which writes it with the split.

#include "masterdata/spcz_caozuo.h"

class Tcfsp_tj_frm : public Tspcz_caozuo_frm {
    Q_OBJECT
  public:
    explicit Tcfsp_tj_frm(QWidget* parent = nullptr);

    double DetailQuantity = 1; // detail units per source unit
    QString SourceCode;        // the goods being split

  public slots:
    void FormShow() override;
    void RzBitBtn1Click() override;
};

extern Tcfsp_tj_frm* cfsp_tj_frm;
