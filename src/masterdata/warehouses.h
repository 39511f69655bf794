#pragma once
// The warehouses: the delete guard and the gift warehouse, without the window.

#include <QString>

// Holds the gift stock of points redemptions; a reserved name.
inline constexpr const char* GiftWarehouse = "赠品仓库";

namespace Warehouses {
// Why the warehouse may not be deleted, or empty when it may.
QString deleteRefusal(const QString& code);
void remove(int id);
// The code of the gift warehouse; when no warehouse has that name it is added
// (code CK+n, pinyin "zpck") and *added says so. Runs in the caller's
// transaction.
QString giftWarehouse(bool* added = nullptr);
} // namespace Warehouses
