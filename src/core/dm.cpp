/*
 * Holds the program's two database connections, the lookup tables read from the main one and the
 * settings files, and offers the queries, combo fillers, key filters and money helpers the windows
 * share. DataModuleCreate must run first. It opens both connections through ConnectDatabases,
 * which refreshes every lookup table, and only then points the ini readers at their files and
 * loads the three card kinds. OpenSQL, ExecSQL, Scalar and Exists all run on the main connection,
 * as do the usage checks and the average-price update built on them.
 */
#include "core/dm.h"

#include "core/app.h"
#include "core/platform/printerport.h"
#include "core/prompt.h"
#include "core/quickfilter.h"
#include "core/stockchange.h"

#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSqlQueryModel>
#include <cmath>

// The data module the rest of the program reaches through; the destructor resets it to null only
// while it still points at the instance being destroyed.
Tdm* dm = nullptr;
// Set from the threecardkind section of data/sys.ini by DataModuleCreate, each keeping its default
// when its key is missing.
QString CardKind1, CardKind2, CardKind3;
int StationNo = 0;
QString MachineId;

namespace {
const char* const GiftWarehouse = "赠品仓库";
}

// Each lookup table gets its connection name, query and key column here, but is filled only by
// refresh() in ConnectDatabases; qrycompany has no key column.
Tdm::Tdm(QObject* parent)
    : QObject(parent), ADOsp(MainConnection, "select * from sp", "bianhao"),
      ADOQywy(MainConnection, "select bianhao,mingcheng from yewuyuan", "bianhao"),
      ADOQck(MainConnection, "select * from ck", "bianhao"),
      ADOQgscc(MainConnection, "select * from gscc", "bianhao"),
      adoqgy(MainConnection, "select bianhao,mingcheng from gy", "bianhao"),
      ADOQkh(MainConnection, "select * from khinfo", "bianhao"),
      qrycompany(MainConnection, "select * from company", {}) {
    setObjectName("dm");
}

Tdm::~Tdm() {
    CloseDatabases();
    if (dm == this) dm = nullptr;
}

// *exitCode is 1 when the databases could not be opened (an error box is shown), and 0 both when
// the ini file is missing and on success.
bool Tdm::DataModuleCreate(int* exitCode) {
    DatabasePath = App::path("txl.mdb");
    QString error;
    if (!ConnectDatabases(&error)) {
        Prompt::error(error, "错误");
        *exitCode = 1;
        return false;
    }
    const QString ini = App::path("data/sys.ini");
    // Checked after the databases are open, so a missing ini file returns with both connections
    // still open.
    if (!QFile::exists(ini)) {
        Prompt::message("缺少本系统的Ini文件，项目不能启动");
        *exitCode = 0;
        return false;
    }
    RzRegIniFile1.setPath(ini);
    LayoutIni.setPath(App::path("code/sys.ini"));
    CodePrefix.clear();
    CardKind1 = RzRegIniFile1.readString("threecardkind", "kind1", "折扣卡");
    CardKind2 = RzRegIniFile1.readString("threecardkind", "kind2", "计次卡");
    CardKind3 = RzRegIniFile1.readString("threecardkind", "kind3", "无卡客户");
    *exitCode = 0;
    return true;
}

bool Tdm::ConnectDatabases(QString* error) {
    // Closing first lets this run again to reconnect; CloseDatabases does nothing while
    // m_connected is false.
    CloseDatabases();
    // An empty DatabasePath, as before DataModuleCreate sets it, falls back to txl.mdb in the
    // program folder.
    if (!Db::open(MainConnection, DatabasePath.isEmpty() ? App::path("txl.mdb") : DatabasePath, error))
        return false;
    if (!Db::open(PosConnection, App::path("pos.mdb"), error)) {
        // Both connections open or neither: a failed POS database closes the main one again, and
        // m_connected stays false.
        Db::close(MainConnection);
        return false;
    }
    m_connected = true;
    // Refreshed only once both connections are open, so every lookup reads the main database just
    // opened.
    for (LookupTable* t : {&ADOsp, &ADOQywy, &ADOQck, &ADOQgscc, &adoqgy, &ADOQkh, &qrycompany})
        t->refresh();
    return true;
}

void Tdm::CloseDatabases() {
    if (!m_connected) return;
    Db::close(MainConnection);
    Db::close(PosConnection);
    m_connected = false;
}

QSqlDatabase Tdm::ADOConnection1() const {
    // With false the named connection is returned as it is, without trying to open it.
    return QSqlDatabase::database(MainConnection, false);
}
QSqlDatabase Tdm::ConPos() const {
    return QSqlDatabase::database(PosConnection, false);
}

QSqlQuery Tdm::OpenSQL(const QString& sql, const QVariantList& params) const {
    return Db::query(ADOConnection1(), sql, params);
}

int Tdm::ExecSQL(const QString& sql, const QVariantList& params) const {
    return Db::exec(ADOConnection1(), sql, params);
}

QVariant Tdm::Scalar(const QString& sql, const QVariantList& params) const {
    return Db::scalar(ADOConnection1(), sql, params);
}

bool Tdm::Exists(const QString& sql, const QVariantList& params) const {
    return Db::exists(ADOConnection1(), sql, params);
}

// The combo's own objectName is the column it lists.
void Tdm::FillRzComboDistinct(QComboBox* combo, const QString& table) const {
    // Example: a combo whose objectName is X, over table sp, runs "select distinct X from sp".
    // Column and table are pasted into the SQL text, not bound.
    const QString column = combo->objectName();
    QSqlQuery q = OpenSQL(QString("select distinct %1 from %2").arg(column, table));
    // Cleared after the query runs, so the old items go even when the query returns no rows.
    combo->clear();
    while (q.next())
        combo->addItem(q.value(0).toString());
}

void Tdm::FillWarehouseCombo(QComboBox* combo) const {
    QSqlQuery q =
        OpenSQL("select bianhao, mingcheng from ck where coalesce(mingcheng,'') <> ?", {GiftWarehouse});
    combo->clear();
    // The first item, selected at the end, carries the data "all"; each warehouse shows its name
    // and carries its bianhao.
    combo->addItem("全部", "all");
    while (q.next())
        combo->addItem(q.value(1).toString(), q.value(0).toString());
    combo->setCurrentIndex(0);
}

void Tdm::QuickFilter(QuickFilterModel* model, const QString& text) {
    QAbstractItemModel* source = model ? model->sourceModel() : nullptr;
    // With no model or an empty source, the current filter is left as it is.
    if (!source || source->rowCount() == 0) return;
    const QString t = text.trimmed();
    // Blank text, spaces only included, clears the filter.
    if (t.isEmpty()) {
        model->setSearchText({});
        return;
    }
    // The search covers every row, not only those fetched so far.
    while (source->canFetchMore({}))
        source->fetchMore({});
    model->setSearchText(t);
    // Example: text that matches no row leaves zero rows, so the filter is cleared and every row
    // shows again instead of an empty list.
    if (model->rowCount() == 0) model->setSearchText({}); // nothing found: show all rows
}

void Tdm::DecimalKeyPress(const QLineEdit* edit, QChar& key) {
    const QString text = edit->text();
    const int p = text.indexOf('.') + 1; // 1-based position of the point, 0 when none
    const bool backspace = key == QChar('\b');
    const bool digit = key >= QChar('0') && key <= QChar('9');
    if (p == 0) {
        // Without a point, only a digit, a backspace or a first point passes; a null key means the
        // key is refused.
        if (!(backspace || digit || key == QChar('.'))) key = QChar();
        return;
    }
    // With a selection, its start counts as the caret, so replacing selected decimals is judged by
    // where the selection begins.
    const int caret = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
    // Example: "12.34" gives p = 3 and 5 - 3 = 2 decimals. With the caret at 3 or later, only
    // backspace passes, while a caret before the point still takes digits.
    if (text.size() - p >= 2 && caret >= p) {
        if (!backspace) key = QChar();
        return;
    }
    // Once a point is present, a second point is refused, like anything but digits and backspace.
    if (!(backspace || digit)) key = QChar();
}

namespace {
class DecimalKeyFilter : public QObject {
  public:
    using QObject::QObject;
    // Returning true swallows the key press, which happens exactly when DecimalKeyPress nulled the
    // key.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        auto* ke = static_cast<QKeyEvent*>(event);
        auto* edit = qobject_cast<QLineEdit*>(watched);
        // Control shortcuts such as copy and paste, and keys with no text, reach the edit
        // untouched.
        if (!edit || ke->text().isEmpty() || (ke->modifiers() & Qt::ControlModifier)) return false;
        // Backspace is turned into '\b' because DecimalKeyPress tests for that character.
        QChar key = ke->key() == Qt::Key_Backspace ? QChar('\b') : ke->text().at(0);
        if (!key.isPrint() && key != QChar('\b')) return false; // Enter, Esc, Tab go on
        Tdm::DecimalKeyPress(edit, key);
        return key.isNull();
    }
};
} // namespace

void Tdm::InstallDecimalKeys(QLineEdit* edit) {
    // The filter is parented to the edit and is deleted with it.
    edit->installEventFilter(new DecimalKeyFilter(edit));
}

namespace {
// True when no listed table has a row whose column equals value; it stops at the first table that
// has one. Table and column names are pasted into the SQL text.
bool notUsedIn(const Tdm* d, std::initializer_list<const char*> tables, const QString& column,
               const QVariant& value) {
    for (const char* table : tables)
        if (d->Exists(QString("select 1 from %1 where %2 = ? limit 1").arg(table, column), {value}))
            return false;
    return true;
}
} // namespace

bool Tdm::NotUsedInGoodsDocs(const QString& column, const QVariant& value) const {
    return notUsedIn(this, {"yewuc", "jhc", "thc", "gsthc", "kc"}, column, value);
}

bool Tdm::NotUsedInSales(const QString& column, const QVariant& value) const {
    return notUsedIn(this, {"yewuc", "thc"}, column, value);
}

bool Tdm::NotUsedInPurchases(const QString& column, const QVariant& value) const {
    return notUsedIn(this, {"jhc", "gsthc"}, column, value);
}

// The weighted average of what is in stock and what comes in (or goes back),
// computed with the full values. A goods whose stock comes to exactly nothing
// has no cost; one with no positive stock takes the unit cost as it stands.
void Tdm::UpdateAvgPrice(const QString& /*warehouse*/, const QString& goods, double change,
                         Currency unitCost) const {
    // The stock before this change; change is the quantity coming in, negative when goods go back.
    // The warehouse argument is not used.
    const double stock = StockChange::total(goods);
    Currency avg;
    // A tolerance rather than == 0 keeps rounding in the double sum from counting as stock, and
    // avoids dividing by nearly zero below.
    if (std::fabs(stock + change) < 1e-9) {
        avg = Currency();
    } else if (stock <= 0) {
        avg = unitCost;
    } else {
        const Currency old = Currency::fromDb(Scalar("select AvgPrice from sp where bianhao = ?", {goods}));
        // Example: 10 in stock at 5.00 and 5 coming in at 8.00 give (50 + 40) / 15 = 6.00.
        avg =
            Currency::fromDouble((old.toDouble() * stock + unitCost.toDouble() * change) / (stock + change));
    }
    ExecSQL("update sp set AvgPrice = ? where bianhao = ?", {avg.toDb(), goods});
}

QString Tdm::MoneyToChinese(Currency amount) {
    static const QString digits = "零壹贰叁肆伍陆柒捌玖";
    static const QStringList units = {"分", "角", "元", "拾", "佰", "仟", "万",
                                      "拾", "佰", "仟", "亿", "拾", "佰", "仟"};
    static const QStringList beyond = {"万", "拾", "佰", "仟"};
    // Digits are read from the right. pos starts at -2 for the fen digit, so pos + 2 indexes
    // units.
    const QString text = amount.toString(2);
    QString result;
    int pos = -2;
    for (int i = text.size() - 1; i >= 0; --i) {
        const QChar c = text.at(i);
        if (c == '.') continue;
        if (c == '-') {
            result.prepend("负");
            continue;
        }
        // Past the fourteen named units, names repeat from 万 in fours. Example: 12.30 gives
        // 壹拾贰元叁角零分, and a leading '-' prepends 负.
        const QString unit = pos + 2 < units.size() ? units.at(pos + 2) : beyond.at((pos - 12) % 4);
        result.prepend(digits.at(c.digitValue()) + unit);
        ++pos;
    }
    return result;
}

bool Tdm::OpenCashDrawer(QString* error) const {
    // The type and port come from CashBoxSetting in data/sys.ini; any type but STAR系列兼容 gets the
    // ESC/POS command.
    const QString type = RzRegIniFile1.readString("CashBoxSetting", "PrinterType", "EPSON及POS58兼容");
    const QString port = RzRegIniFile1.readString("CashBoxSetting", "Port", "LPT1");
    // ESC p 0 60 255 pulses the drawer of ESC/POS printers; the other family
    // opens its drawer on BEL.
    const QByteArray command =
        type == "STAR系列兼容" ? QByteArray("\x07", 1) : QByteArray("\x1B\x70\x00\x3C\xFF", 5);
    // The result is that of PrinterPort::write for the port name as read, which is LPT1 when the
    // setting is absent.
    return PrinterPort::write(port, command, error);
}
