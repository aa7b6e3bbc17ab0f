#pragma once
// The data grid's settings: Options and OptionsEh as flag sets, with the
// grid's defaults.

#include <QFlags>

namespace quenlith {

enum TGridOption : unsigned {
    dgEditing = 1u << 0,       // cells can be edited
    dgTitles = 1u << 1,        // a title row
    dgIndicator = 1u << 2,     // a row indicator column
    dgColumnResize = 1u << 3,  // the user can resize columns
    dgColLines = 1u << 4,      // lines between columns
    dgRowLines = 1u << 5,      // lines between rows
    dgTabs = 1u << 6,          // Tab and Shift+Tab move between cells
    dgConfirmDelete = 1u << 7, // Ctrl+Delete asks before deleting
    dgCancelOnExit = 1u << 8,  // an unchanged inserted row is cancelled when the grid is left
};
Q_DECLARE_FLAGS(TGridOptions, TGridOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TGridOptions)

enum TGridOptionEh : unsigned {
    dghFixed3D = 1u << 0,         // raised title and indicator cells
    dghHighlightFocus = 1u << 1,  // the current cell is highlighted
    dghClearSelection = 1u << 2,  // moving clears any selection
    dghEnterAsTab = 1u << 3,      // Enter moves to the next cell as Tab does
    dghIncSearch = 1u << 4,       // incremental search in the current column
    dghDialogFind = 1u << 5,      // Ctrl+F opens a find dialog
    dghColumnResize = 1u << 6,    // columns resize by dragging their title edge
    dghColumnMove = 1u << 7,      // columns move by dragging their title
    dghExtendVertLines = 1u << 8, // column lines run down to the bottom of the grid
};
Q_DECLARE_FLAGS(TGridOptionsEh, TGridOptionEh)
Q_DECLARE_OPERATORS_FOR_FLAGS(TGridOptionsEh)

inline constexpr TGridOptions kDefaultGridOptions{dgEditing | dgTitles | dgIndicator | dgColumnResize | dgColLines |
                                                  dgRowLines | dgTabs | dgConfirmDelete | dgCancelOnExit};
inline constexpr TGridOptionsEh kDefaultGridOptionsEh{dghFixed3D | dghHighlightFocus | dghClearSelection |
                                                      dghDialogFind | dghColumnResize | dghColumnMove |
                                                      dghExtendVertLines};

} // namespace quenlith
