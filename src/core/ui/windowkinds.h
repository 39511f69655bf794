#pragma once
// The windows that an earlier folder opens with a value, by kind: each names
// the window's form and the type of what it is handed, and the window's own
// file serves it (Windows::serve, Windows::Serve). An opener names the kind,
// never the form, so neither a misspelt form nor a value of another type builds.

#include "core/ui/picker.h"

#include <QString>

namespace Picker {
// The warehouse list as picker; a receiver may refuse (the transfer's two sides).
inline constexpr Windows::Kind<Request<TakeOrRefuse>> Warehouse{"ck_jiben_frm"};
// The staff picker.
inline constexpr Windows::Kind<Request<Take>> Staff{"ywy_jiben_frm1"};
} // namespace Picker

namespace Windows {
// The supplier settlement, on the supplier of that code.
inline constexpr Kind<QString> SupplierSettlement{"ghswldk_frm"};
// The bundle window, showing the parts of the bundle goods of that code.
inline constexpr Kind<QString> BundleParts{"kbsp_frm"};
// The views of one saved document, on the document of that serial.
inline constexpr Kind<QString> SaleView{"xs_ckxx_frm"};
inline constexpr Kind<QString> CustomerReturnView{"khth_xx_frm"};
inline constexpr Kind<QString> PurchaseView{"xiangxijh_frm"};
inline constexpr Kind<QString> SupplierReturnView{"gsth_xx_frm"};
inline constexpr Kind<QString> TransferView{"diaoboz_xx_frm"};
} // namespace Windows
