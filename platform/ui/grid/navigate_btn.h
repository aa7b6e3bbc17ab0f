/*
 * Numbers the navigator's buttons in their order and gives each button a bit of its own, so that a
 * set of buttons is a TButtonSet flag set.
 */
#pragma once
// The buttons a navigator can show, in their order, and sets of them.

#include <QFlags>

namespace quenlith {

enum TNavigateBtn : unsigned {
    nbFirst,
    nbPrior,
    nbNext,
    nbLast,
    nbInsert,
    nbDelete,
    nbEdit,
    nbPost,
    nbCancel,
    nbRefresh,
};
// Must equal the number of TNavigateBtn values, which run from 0 to 9.
inline constexpr int kNavigateBtnCount = 10;

enum TNavigateBtnBit : unsigned {
    // Each bit is 1 shifted by the button's number, so nbRefresh (9) gives 512.
    nbbFirst = 1u << nbFirst,
    nbbPrior = 1u << nbPrior,
    nbbNext = 1u << nbNext,
    nbbLast = 1u << nbLast,
    nbbInsert = 1u << nbInsert,
    nbbDelete = 1u << nbDelete,
    nbbEdit = 1u << nbEdit,
    nbbPost = 1u << nbPost,
    nbbCancel = 1u << nbCancel,
    nbbRefresh = 1u << nbRefresh,
};
Q_DECLARE_FLAGS(TButtonSet, TNavigateBtnBit)
Q_DECLARE_OPERATORS_FOR_FLAGS(TButtonSet)

inline constexpr TButtonSet kAllNavigateButtons{nbbFirst | nbbPrior | nbbNext | nbbLast | nbbInsert | nbbDelete |
                                                nbbEdit | nbbPost | nbbCancel | nbbRefresh};

// Turns a button number into its bit for testing a TButtonSet, e.g. BitOf(nbEdit) is 1u << 6,
// which is 64.
inline constexpr TNavigateBtnBit BitOf(TNavigateBtn button)
{
    return static_cast<TNavigateBtnBit>(1u << button);
}

} // namespace quenlith
