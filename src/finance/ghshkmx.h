#pragma once
// The supplier ledger window "供货商还款明细": one supplier's `gyhk` rows,
// newest first, optionally within a date range; a double click opens the
// purchase or return behind a document row.

#include "core/ui/workwindow.h"

class DataGrid;
class QDateEdit;
class QPushButton;

class Tghshkmx_frm : public WorkWindow {
    Q_OBJECT
    // The supplier whose rows are listed, set by the opener before showing.
  public:
    explicit Tghshkmx_frm(QWidget* parent = nullptr);

    QString PartyCode;
    // The supplier whose ledger shows: the opener's.
    void setParty(const QString& code) { PartyCode = code; }
    QDateEdit* DateTimePicker1; // 从：
    QDateEdit* DateTimePicker2; // 到：
    QPushButton* RzBitBtn2;     // 查找
    DataGrid* DBGridEh1;

  public slots:
    void FormShow() override;
    void RzBitBtn2Click(); // 查找
    void DBGridEh1DblClick();

  private:
    void runQuery(const QString& dates, const QVariantList& params);
};

extern Tghshkmx_frm* ghshkmx_frm;
