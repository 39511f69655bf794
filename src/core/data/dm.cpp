#include "core/data/dm.h"

#include "core/data/currency.h"
#include "core/data/db.h"
#include "core/data/dbbackup.h"
#include "core/data/notice.h"
#include "core/platform/app.h"
#include "core/platform/rawprinter.h"

#include <QFile>

Tdm* dm = nullptr;
QString CardKind1, CardKind2, CardKind3;
int StationNo = 0;
QString MachineId;

Tdm::Tdm(QObject* parent) : QObject(parent), qrycompany(MainConnection, "select * from company") {
    setObjectName("dm");
}

Tdm::~Tdm() {
    CloseDatabases();
    if (dm == this) dm = nullptr;
}

bool Tdm::DataModuleCreate(int* exitCode) {
    DatabasePath = App::path("txl.mdb");
    QString error;
    auto refuse = [&] {
        CloseDatabases();
        Notice::error(error, "错误");
        *exitCode = 1;
        return false;
    };
    // A folder without file locks is told before the database waits on them
    // as on another PC's save; a file that cannot be written is told now,
    // not at the first save.
    if (!Db::locksWork(DatabasePath, &error) || !ConnectDatabases(&error) ||
        !Db::writable(DatabasePath, &error) || !Db::writable(App::path("pos.mdb"), &error))
        return refuse();
    // A restore that ended half-way is finished, or its work files go.
    DbBackup::finishInterrupted(ADOConnection1(), DatabasePath);
    const QString ini = App::path("data/sys.ini");
    if (!QFile::exists(ini)) {
        Notice::message("缺少本系统的Ini文件，项目不能启动");
        *exitCode = 0;
        return false;
    }
    // Settings that could not be written would be gone at the next start.
    if (!Db::writable(ini, &error, "设置文件", "设置")) return refuse();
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
    CloseDatabases();
    const QString main = DatabasePath.isEmpty() ? App::path("txl.mdb") : DatabasePath;
    if (!Db::open(MainConnection, main, error)) return false;
    // An empty file opens as an empty database: without the shop's own row and
    // the logins nothing can start, so it is refused like a missing file.
    QString refusal;
    try {
        QStringList missing;
        for (const char* table : {"company", "log"})
            if (!Db::tableExists(ADOConnection1(), table)) missing << table;
        if (!missing.isEmpty())
            refusal = QString("数据库文件 %1 缺少数据表 %2").arg(main, missing.join(", "));
    } catch (const DbError& e) {
        refusal = QString("无法打开数据库文件 %1：%2").arg(main, e.reason());
    }
    if (!refusal.isEmpty()) {
        if (error) *error = refusal;
        Db::close(MainConnection);
        return false;
    }
    if (!Db::open(PosConnection, App::path("pos.mdb"), error)) {
        Db::close(MainConnection);
        return false;
    }
    m_connected = true;
    RefreshLookups();
    return true;
}

void Tdm::RefreshLookups() {
    qrycompany.refresh();
}

void Tdm::CloseDatabases() {
    if (!m_connected) return;
    Db::close(MainConnection);
    Db::close(PosConnection);
    m_connected = false;
}

QSqlDatabase Tdm::ADOConnection1() const {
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

namespace {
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

QString Tdm::MoneyToChinese(Currency amount) {
    static const QString digits = "零壹贰叁肆伍陆柒捌玖";
    static const QStringList units = {"分", "角", "元", "拾", "佰", "仟", "万",
                                      "拾", "佰", "仟", "亿", "拾", "佰", "仟"};
    static const QStringList beyond = {"万", "拾", "佰", "仟"};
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
        const QString unit = pos + 2 < units.size() ? units.at(pos + 2) : beyond.at((pos - 12) % 4);
        result.prepend(digits.at(c.digitValue()) + unit);
        ++pos;
    }
    return result;
}

QString Tdm::MoneyToChinese(double amount) {
    return MoneyToChinese(Currency::fromDouble(amount));
}

bool Tdm::OpenCashDrawer(QString* error, bool* maybeOpened) const {
    if (maybeOpened) *maybeOpened = false;
    // The queue's list shows the job under this name.
    static const QString DrawerJobTitle = "打开钱箱";
    const QString type = RzRegIniFile1.readString("CashBoxSetting", "PrinterType", "EPSON及POS58兼容");
    const QString port = RzRegIniFile1.readString("CashBoxSetting", "Port", "LPT1");
    // ESC p 0 60 255 pulses the drawer of ESC/POS printers; the other family
    // opens its drawer on BEL.
    const QByteArray command =
        type == "STAR系列兼容" ? QByteArray("\x07", 1) : QByteArray("\x1B\x70\x00\x3C\xFF", 5);
    // A pulse that does not go out at once is taken back: the drawer must not
    // open later, with nobody at the counter. One that the printer began but
    // did not finish in time may have opened the drawer.
    bool unconfirmed = false;
    if (RawPrintJob::print(port, DrawerJobTitle, command, error, RawPrintJob::Until::Printed, &unconfirmed))
        return true;
    if (maybeOpened) *maybeOpened = unconfirmed;
    if (unconfirmed && error)
        *error =
            "钱箱指令已送到打印队列\"" + port.trimmed() + "\"，但打印服务没有及时确认完成，钱箱可能已经打开";
    return false;
}

namespace {
const char* const GiftWarehouse = "赠品仓库";
}

void Tdm::LoadWarehouseLists(QStringList& codes, QStringList& names) const {
    QSqlQuery q =
        OpenSQL("select bianhao, mingcheng from ck where coalesce(mingcheng,'') <> ?", {GiftWarehouse});
    codes.clear();
    names.clear();
    while (q.next()) {
        codes << q.value(0).toString();
        names << q.value(1).toString();
    }
}
