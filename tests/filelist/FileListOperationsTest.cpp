/*
 * Checks removing the selected row and removing all rows, on lists that listOf builds from
 * numbered MP3 paths. Removing the only row shows the placeholder but keeps its caption. Removing
 * all rows also resets the caption to the drop text. A missing, negative or past-the-end selection
 * changes nothing.
 */
#include "filelist/FileListOperations.h"

#include "../support/TestHost.h"

#include <gtest/gtest.h>

namespace sonvark::filelist {
namespace {

FileList listOf(int count) {
    FileList list;
    for (int i = 0; i < count; ++i) {
        const std::string path = "/m/" + std::to_string(i) + ".mp3";
        list.append({path, path, "MP3"});
    }
    // The placeholder is shown only when the list is empty, which is the state these operations
    // are expected to keep.
    list.setPlaceholderVisible(count == 0);
    return list;
}

TEST(RemoveSelectedEntry, RemovesTheSelectedRowAndItsQueueEntry) {
    FileList list = listOf(5);
    // Index 2 removes /m/2.mp3, and the other rows keep their order.
    removeSelectedEntry(list, 2);
    EXPECT_EQ(list.queue(),
              (std::vector<std::string>{"/m/0.mp3", "/m/1.mp3", "/m/3.mp3", "/m/4.mp3"}));
    EXPECT_FALSE(list.placeholderVisible());
}

TEST(RemoveSelectedEntry, TheOnlyRowLeavesTheListEmptyWithThePlaceholder) {
    FileList list = listOf(1);
    list.setPlaceholderCaption(kSearchingCaption);
    removeSelectedEntry(list, 0);
    EXPECT_TRUE(list.empty());
    EXPECT_TRUE(list.placeholderVisible());
    // The caption is left as it is.
    EXPECT_EQ(list.placeholderCaption(), kSearchingCaption);
}

TEST(RemoveSelectedEntry, NothingSelectedOrOutOfRangeChangesNothing) {
    for (std::optional<int> selection :
         {std::optional<int>(), std::optional<int>(-1), std::optional<int>(3)}) {
        FileList list = listOf(3);
        removeSelectedEntry(list, selection);
        EXPECT_EQ(list.count(), 3);
        EXPECT_FALSE(list.placeholderVisible());
    }
    FileList empty = listOf(0);
    removeSelectedEntry(empty, std::nullopt);
    EXPECT_TRUE(empty.placeholderVisible());
}

TEST(RemoveAllEntries, EmptiesTheListAndRestoresThePlaceholder) {
    // The count of 0 shows that removeAllEntries resets the caption and the placeholder even when
    // there is nothing to remove.
    for (int count : {0, 4}) {
        FileList list = listOf(count);
        list.setPlaceholderVisible(false);
        list.setPlaceholderCaption(kSearchingCaption);
        removeAllEntries(list);
        EXPECT_TRUE(list.empty());
        EXPECT_TRUE(list.placeholderVisible());
        EXPECT_EQ(list.placeholderCaption(), kDropCaption);
    }
}

} // namespace
} // namespace sonvark::filelist
