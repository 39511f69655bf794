#pragma once
// The data module: the two database connections, the settings store, the
// shop's own row, the values of the current login, and the shared operations
// every window uses. It exists once, in the global `dm`, created before any
// window.

#include "core/data/inifile.h"
#include "core/data/lookup.h"

#include <QObject>
#include <QSqlDatabase>
#include <QSqlQuery>

// Money is forward declared, so that a change of it rebuilds only the files
// that include core/data/currency.h themselves.
class Currency;

class Tdm : public QObject {
    Q_OBJECT
  public:
    static constexpr const char* MainConnection = "txl";
    static constexpr const char* PosConnection = "pos";

    explicit Tdm(QObject* parent = nullptr);
    ~Tdm() override;

    // Start-up of the data module: connects both databases, then requires
    // "data/sys.ini" and reads the card kinds. Returns true when the program
    // goes on; otherwise the user has been told and *exitCode says how the
    // program ends (0 without "data/sys.ini", 1 when a database cannot be opened).
    bool DataModuleCreate(int* exitCode);
    // Opens "txl.mdb" and "pos.mdb" of the program folder; false with a message
    // naming the file in *error, also when "txl.mdb" lacks `company` or `log`.
    bool ConnectDatabases(QString* error);
    void CloseDatabases(); // around a file copy (backup, restore)
    // Reads the lookup table again on its next use (after clearing or a restore).
    void RefreshLookups();

    QSqlDatabase ADOConnection1() const; // "txl.mdb"
    QSqlDatabase ConPos() const;         // "pos.mdb"

    // "data/sys.ini" (options, captions) and "code/sys.ini" (grid layouts).
    IniFile RzRegIniFile1;
    IniFile LayoutIni;

    // The current login, set by the login window.
    int LoginId = 0;
    QString LoginStaffCode;
    QString LoginName;
    QString DatabasePath;
    QString CodePrefix;

    // The shop's own row (its name titles the main window and the reports);
    // the company window refreshes it.
    LookupTable qrycompany;

    // Statements on the main connection, values always bound.
    QSqlQuery OpenSQL(const QString& sql, const QVariantList& params = {}) const;
    int ExecSQL(const QString& sql, const QVariantList& params = {}) const;
    QVariant Scalar(const QString& sql, const QVariantList& params = {}) const;
    bool Exists(const QString& sql, const QVariantList& params = {}) const;

    // The warehouses a user may choose, codes and names in the same order;
    // the gift warehouse is never offered.
    void LoadWarehouseLists(QStringList& codes, QStringList& names) const;

    // Delete guards: true when no row of the listed tables holds the value.
    bool NotUsedInGoodsDocs(const QString& column, const QVariant& value) const;
    bool NotUsedInSales(const QString& column, const QVariant& value) const;
    bool NotUsedInPurchases(const QString& column, const QVariant& value) const;

    // Keeps the goods' moving-average cost; runs inside the caller's transaction.
    void UpdateAvgPrice(const QString& goods, double change, Currency unitCost) const;

    // Record codes and document numbers.
    QString NewCode(const QString& column, const QString& table, const QString& prefix) const;
    // The same on another database, with that database's own counter.
    static QString NewCode(const QSqlDatabase& db, const QString& column, const QString& table,
                           const QString& prefix);
    QString NewSerialNo(const QString& column, const QString& table, const QString& prefix) const;
    QString NextDocNumber(const QString& column, const QString& table, const QString& prefix) const;
    // The visible number a save writes, taken inside its transaction: the
    // number the window showed when no saved document has it, else the next
    // free one of `prefix` (the window then shows that one).
    QString TakeDocNumber(const QString& column, const QString& table, const QString& prefix,
                          const QString& shown) const;
    // Sets StationNo (and MachineId) once per run; the document windows call
    // it, and a registration that failed is tried again at the next call.
    void EnsureStationNo() const;

    // Money in Chinese capitals, and the cash-drawer command.
    static QString MoneyToChinese(Currency amount);
    static QString MoneyToChinese(double amount);
    // Sends the drawer command to [CashBoxSetting] Port, a device or the receipt
    // printer's queue, as a raw job that is printed at once or not at all;
    // false with the reason, naming the port, in *error. A pulse the printer
    // began but did not finish in time is false too, with *maybeOpened set
    // and *error saying that the drawer may have opened.
    bool OpenCashDrawer(QString* error = nullptr, bool* maybeOpened = nullptr) const;

    QString PinyinInitials(const QString& text) const;

    // Rights.
    int RightId(const QString& code) const; // -1 when the code is not in the catalogue
    bool HasRight(int loginId, int rightId) const;
    bool HasRight(const QString& code) const; // the current login
    // The test of a guarded place: true when the current login holds `code`;
    // otherwise shows `refusal` ("没有权限" or "您没有权限") and returns false.
    bool CheckRight(const QString& code, const QString& refusal) const;

  private:
    bool m_connected = false;
    mutable bool m_stationStored = false; // this PC's row in indication exists
};

extern Tdm* dm;

// Names of the three card kinds, read once at start.
extern QString CardKind1, CardKind2, CardKind3;
// Workstation number (0 until the first document window of the run) and machine identifier.
extern int StationNo;
extern QString MachineId;
