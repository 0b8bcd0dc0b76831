/*
 * Checks that NodeText keeps its bytes zero-terminated at every length and through copying, moving
 * and assignment. It also checks that a text can be assigned a view of its own bytes, and that
 * Borrow points at outside storage while a copy of a borrowed text owns its bytes.
 */
#include "xml/NodeText.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>

namespace {

using XMLHelp::NodeText;

TEST(NodeText, KeepsEveryLengthZeroTerminated)
{
    // Around the switch from inside the object to the heap (13 bytes).
    for (std::size_t length : {0u, 1u, 12u, 13u, 14u, 15u, 16u, 100u}) {
        const std::string text(length, 'x');
        NodeText node(text);
        EXPECT_EQ(node.View(), text) << length;
        // strlen equal to length shows the terminator sits right after the last 'x' and no byte
        // before it is zero.
        EXPECT_EQ(std::strlen(node.c_str()), length);

        NodeText copy(node);
        NodeText moved(std::move(node));
        EXPECT_EQ(copy.View(), text);
        EXPECT_EQ(moved.View(), text);
        EXPECT_EQ(node.View(), ""); // NOLINT: a moved-from text is empty

        NodeText assigned("short");
        // A short text takes a long or short one by copy assignment, then a long temporary by move
        // assignment.
        assigned = moved;
        EXPECT_EQ(assigned.View(), text);
        assigned = NodeText("a text longer than thirteen bytes");
        EXPECT_EQ(assigned.View(), "a text longer than thirteen bytes");
    }
}

TEST(NodeText, AssignFromItsOwnText)
{
    for (const char* text : {"short", "a text longer than thirteen bytes"}) {
        NodeText node(text);
        // The view points into node's own bytes, so Assign must read its source before it frees or
        // overwrites that storage; both a short and a long text are tried.
        node.Assign(node.View().substr(1));
        EXPECT_EQ(node.View(), std::string(text).substr(1));
        node = node; // self-assignment keeps the text
        EXPECT_EQ(node.View(), std::string(text).substr(1));
    }
}

TEST(NodeText, BorrowsWithoutCopying)
{
    const char storage[] = "borrowed text that is long";
    NodeText borrowed = NodeText::Borrow(storage);
    // Equal pointers show Borrow keeps the caller's storage rather than copying it, so storage
    // must outlive borrowed.
    EXPECT_EQ(borrowed.c_str(), storage);
    NodeText copy(borrowed); // a copy owns its bytes
    // The copy's bytes sit elsewhere yet read the same.
    EXPECT_NE(copy.c_str(), storage);
    EXPECT_EQ(copy.View(), storage);
}

} // namespace
