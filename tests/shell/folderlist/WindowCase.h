#pragma once

#include "data/DataStore.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

// One of the windows built of a folder tree and a record list, described by its controls' names,
// its texts, and the few points where its behaviour differs from the other's.
struct WindowCase {
    const char *name;
    const char *window;                  // the module window
    const char *caption;
    const char *modeItem;                // "Window" menu item that brings it forward
    const char *menu;                    // its main-menu entry, enabled while it is in front
    const char *otherMenu;               // the other folder window's entry, disabled meanwhile
    const char *folderFile;              // below the installation folder
    qb::DataStore::TableId table;
    const char16_t *keyField;            // what the list shows, sorts and finds by
    const char16_t *otherField;          // a field to edit that is not the key
    const char *ascIndex;
    const char *descIndex;
    const char *stateWord;               // "<word>: <count> rec."

    const char *tree;
    const char *treeMenu;
    const char *treeNewItem;
    const char *treeDeleteItem;
    const char *grid;
    const char *gridAddItem;
    const char *gridDeleteItem;
    const char *findEdit;
    const char *indexBar;

    const char *newFolderButton;
    const char *deleteFolderButton;
    const char *newFolderMenuItem;
    const char *deleteFolderMenuItem;
    const char *newButton;
    const char *newMenuItem;
    const char *deleteButton;
    const char *deleteMenuItem;
    const char *moveButton;
    const char *moveMenuItem;
    const char *sortAscButton;
    const char *sortDescButton;
    const char *sortAscMenuItem;
    const char *sortDescMenuItem;
    const char *createBookmarkButton;
    const char *gotoBookmarkButton;
    const char *createBookmarkMenuItem;
    const char *gotoBookmarkMenuItem;

    const char *keyEditor;               // takes the focus after New
    std::vector<const char *> editors;   // usable only while a folder's record is shown
    std::vector<const char *> editingBars;   // shown only then
    std::vector<const char *> recordOnlyCommands;   // need a record, whatever the folder

    const char *gridAddHint;
    const char *gridDeleteHint;
    const char *deleteRecordQuestion;
    const char *deleteFolderQuestion;
    const char *moveCaption;

    const char *leftPanel;               // its width is stored under leftPanelKey
    const char *leftPanelKey;
    const char *splitter;                // between the left panel and the rest
    const char *innerPanel;              // the second stored size, along innerSplitter
    const char *innerPanelKey;
    const char *innerSplitter;
    const char *placementPrefix;         // <prefix>State, L, T, W, H

    bool emptiedLocksEditing;            // deleting the last record disables editors and Move
    bool treeMenuSetsDelete;             // opening the tree's menu enables Delete for a folder only
    bool searchesInSortOrder;            // find and letters use the sort index, else the key's ascending one
};

inline void PrintTo(const WindowCase &w, std::ostream *os) { *os << w.name; }

const WindowCase &contactsWindow();
const WindowCase &notesWindow();
std::vector<WindowCase> folderListWindows();
// The windows that have a flag set.
std::vector<WindowCase> folderListWindowsWith(bool WindowCase::*flag);

// Test names: the window's name, and a case's own after it.
struct WindowName {
    std::string operator()(const ::testing::TestParamInfo<WindowCase> &info) const { return info.param.name; }
    template <typename Case>
    std::string operator()(const ::testing::TestParamInfo<std::tuple<WindowCase, Case>> &info) const
    {
        return std::string(std::get<0>(info.param).name) + '_' + std::get<1>(info.param).what;
    }
};
