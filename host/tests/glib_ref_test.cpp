// glib_ref: every holder owns exactly one reference, whichever way it was made,
// copied or moved, so an object dies exactly when its last holder does.
#include <gtest/gtest.h>

#include <type_traits>
#include <utility>
#include <vector>

#include "platform/glib_ref.hpp"

namespace korvel::platform {
namespace {

guint references(gpointer object) {
  return G_OBJECT(object)->ref_count;
}

// Tells whether the object has been finalized, without touching it afterwards.
struct finalized_flag {
  bool finalized = false;
  void watch(gpointer object) {
    g_object_weak_ref(
        G_OBJECT(object), [](gpointer data, GObject*) { *static_cast<bool*>(data) = true; }, &finalized);
  }
};

TEST(GlibRef, CopiesTakeAReferenceMovesHandItOverAndTheLastHolderReleasesIt) {
  finalized_flag flag;
  GObject* raw = static_cast<GObject*>(g_object_new(G_TYPE_OBJECT, nullptr));
  flag.watch(raw);
  {
    auto first = glib_ref<GObject>::take(raw);
    EXPECT_EQ(references(raw), 1u) << "take adopts the caller's reference";
    {
      auto copy = first;
      EXPECT_EQ(references(raw), 2u) << "a copy holds one of its own";
      auto moved = std::move(copy);
      EXPECT_EQ(references(raw), 2u) << "a move hands the copy's reference over";
      EXPECT_EQ(copy.get(), nullptr);
      std::vector<glib_ref<GObject>> holders(3, first);
      EXPECT_EQ(references(raw), 5u);
    }
    EXPECT_EQ(references(raw), 1u) << "every holder gave back exactly its own reference";
    first = glib_ref<GObject>::share(raw);  // assigning the same object keeps one reference
    EXPECT_EQ(references(raw), 1u);
    EXPECT_FALSE(flag.finalized);
  }
  EXPECT_TRUE(flag.finalized);
}

TEST(GlibRef, ShareLeavesTheCallersReferenceWithTheCaller) {
  GObject* raw = static_cast<GObject*>(g_object_new(G_TYPE_OBJECT, nullptr));
  {
    auto held = glib_ref<GObject>::share(raw);
    EXPECT_EQ(references(raw), 2u);
  }
  EXPECT_EQ(references(raw), 1u);
  g_object_unref(raw);
}

// A struct built from a shared reference and then copied into a shared
// object: the copy and the temporary each hold their own reference, so
// neither destructor can release one that belongs to someone else.
TEST(GlibRef, AnAggregateCopiedFromATemporaryLeavesTheCountBalanced) {
  struct holder {
    glib_ref<GObject> object;
    int id = 0;
  };
  GObject* raw = static_cast<GObject*>(g_object_new(G_TYPE_OBJECT, nullptr));
  {
    const holder temporary{glib_ref<GObject>::share(raw), 7};
    auto shared = std::make_shared<holder>(temporary);
    EXPECT_EQ(references(raw), 3u);
  }
  EXPECT_EQ(references(raw), 1u);
  g_object_unref(raw);
}

TEST(GlibRef, TakingAFloatingReferenceSinksItWithoutAddingOne) {
  finalized_flag flag;
  GObject* floating = static_cast<GObject*>(g_object_new(G_TYPE_INITIALLY_UNOWNED, nullptr));
  flag.watch(floating);
  ASSERT_TRUE(g_object_is_floating(floating));
  {
    auto held = glib_ref<GObject>::take(floating);
    EXPECT_FALSE(g_object_is_floating(floating));
    EXPECT_EQ(references(floating), 1u);
  }
  EXPECT_TRUE(flag.finalized);

  GVariant* value = g_variant_new_string("floating");
  ASSERT_TRUE(g_variant_is_floating(value));
  auto held = glib_ref<GVariant>::take(value);
  EXPECT_FALSE(g_variant_is_floating(value));
  auto copy = held;
  EXPECT_STREQ(g_variant_get_string(copy.get(), nullptr), "floating");
}

TEST(GlibRef, OutGivesAnEmptySlotAndOwnsWhatIsPutThere) {
  glib_ref<GError> error =
      glib_ref<GError>::take(g_error_new_literal(G_IO_ERROR, G_IO_ERROR_FAILED, "first"));
  GError** slot = error.out();
  EXPECT_EQ(*slot, nullptr) << "the earlier error is released, not overwritten";
  g_set_error_literal(slot, G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "second");
  ASSERT_TRUE(error);
  EXPECT_STREQ(error->message, "second");
  // Errors have no reference count: they move, they are never copied.
  static_assert(!std::is_copy_constructible_v<glib_ref<GError>>);
  static_assert(std::is_move_constructible_v<glib_ref<GError>>);
  static_assert(std::is_copy_constructible_v<glib_ref<GObject>>);
}

}  // namespace
}  // namespace korvel::platform
