#pragma once
// The rules of the membership scheme without widgets: member levels (djjf),
// level discounts (spdz) and the discount options, the points rules, the
// count-card packages (numcountrule) and the staff commission rates. Each
// change of a table runs in one transaction and reads the rows it checks inside
// it, so a second PC cannot slip in between.
//
// Values come as the user typed them. Refusals come back as the message to
// show (empty when done); a database failure throws DbError with nothing written.

#include "core/data/currency.h"
#include "core/data/recordedit.h"

#include <QSqlRecord>
#include <QString>

namespace Levels {
struct Input {
    QString name, lower, upper; // upper "-1": no upper bound
    QString ratio;              // amount stored per 100 paid; empty: 100
};
// The row the page's edits give, as a save writes it (a bound that is no
// number stays as typed).
RecordEdit::Values values(const Input& in);
// Id 0 adds a level; otherwise writes what the user changed since the page
// took the row as `read` (RecordEdit::Update), its own range left out of the
// overlap checks, and renames the level of its members and discounts. The
// name, the range and the ratio are checked when new or changed.
QString save(const Input& in, int id = 0, const RecordEdit::Shown& read = {});
void remove(int id); // members keep the deleted level's name
} // namespace Levels

namespace Discounts {
// A level discount: type and level together are unique. Id 0 adds; a change
// writes what the user changed as Levels::save does.
RecordEdit::Values values(const QString& type, const QString& level, const QString& rate);
QString save(const QString& type, const QString& level, const QString& rate, int id = 0,
             const RecordEdit::Shown& read = {});
void remove(int id);
// "积分下线是…积分上线是…" of a level, empty when there is no such level.
QString levelRange(const QString& level);

// [sp_zk_frm] of "data/sys.ini".
struct Options {
    bool hyzk = true;  // level discount on
    bool spzk = false; // category discount on
    int dzfa = -1;     // -1 the category factor replaces, 0 both multiply, 1 the smaller wins
};
Options options();
// Writes the options that differ from `read`, the options as the settings
// page showed them; the others stay as the file holds them now. Empty when
// written, else the write failure to show.
QString saveOptions(const Options& o, const Options& read);
QString saveOptions(const Options& o); // against the file as it stands

// The category factor `category` combined with the factor reached so far.
double combine(double factor, double category, int dzfa);
// The price factor of a new sales line: the level discount of a card member
// for the goods' discount type (sp.mc), then the goods category's discount
// (sp.spfl) as the options say.
double lineFactor(const Options& o, bool cardMember, const QString& memberLevel, const QString& discountType,
                  const QString& category);
double lineFactor(bool cardMember, const QString& memberLevel, const QString& discountType,
                  const QString& category);
} // namespace Discounts

namespace Packages {
// A count-card package: family and price together are unique. Id 0 adds; a
// change writes what the user changed as Levels::save does.
RecordEdit::Values values(const QString& family, const QString& price, const QString& uses);
QString save(const QString& family, const QString& price, const QString& uses, int id = 0,
             const RecordEdit::Shown& read = {});
void remove(int id);
} // namespace Packages

// [xtbl]: how a sale earns points.
namespace PointsRules {
struct Rules {
    QString khjf = "sp"; // "sp" per goods item, "ze" per amount paid, "bj" no points
    QString dh = "100";  // money that earns one point under "ze"
    int jfgz = 2;        // 0 a started dh earns a point, 1 it earns none, 2 in proportion
    bool jfdj = true;    // levels follow the accumulated points
};
Rules load();
// Writes the rules that differ from `read`, the rules as the settings page
// showed them (the others stay as the file holds them now); `dh` only under
// "ze", where it must be a whole number of at least 1.
QString save(const Rules& r, const Rules& read);
QString save(const Rules& r); // against the file as it stands
} // namespace PointsRules

// [ywytc]: staff commission rates, as typed; empty edits take the defaults.
namespace Commission {
struct Rates {
    QString introduce = "0", credit = "100", creditget = "0";
};
Rates load();
// Writes the rates typed otherwise than `read`, the rates as the settings
// page showed them; the others stay as the file holds them now.
QString save(const Rates& r, const Rates& read);
QString save(const Rates& r); // against the file as it stands
// The rates as numbers the saves reckon with; one that is not a number takes its default.
struct Values {
    double introduce = 0, credit = 100, creditget = 0;
};
Values values();
} // namespace Commission
