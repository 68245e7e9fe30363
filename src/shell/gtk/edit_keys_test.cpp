// The keys the desktop window turns into Undo and Redo.
#include "shell/gtk/edit_keys.h"

#include <gtest/gtest.h>

namespace shell {
namespace {

// A letter arrives in upper case under Shift or Caps Lock, so both cases must match. The modifiers
// that count must match exactly: Ctrl+Shift+Y gives no command, and neither does Ctrl+Alt+Z.
TEST(EditKeys, CtrlZUndoesAndCtrlShiftZOrCtrlYRedoesWhateverTheLayoutsCase) {
  struct Case {
    guint keyval;
    // An int, since combining GDK's flags with | gives an integer; the loop casts it back.
    int state;
    std::optional<EditKey> key;
  };
  const Case cases[] = {
      {GDK_KEY_z, GDK_CONTROL_MASK, EditKey::Undo},
      {GDK_KEY_Z, GDK_CONTROL_MASK | GDK_SHIFT_MASK, EditKey::Redo},
      {GDK_KEY_z, GDK_CONTROL_MASK | GDK_SHIFT_MASK, EditKey::Redo},
      {GDK_KEY_y, GDK_CONTROL_MASK, EditKey::Redo},
      // Caps Lock and Num Lock change nothing.
      {GDK_KEY_Z, GDK_CONTROL_MASK | GDK_LOCK_MASK | GDK_MOD2_MASK, EditKey::Undo},
      {GDK_KEY_z, 0, std::nullopt},
      {GDK_KEY_z, GDK_CONTROL_MASK | GDK_MOD1_MASK, std::nullopt},
      {GDK_KEY_y, GDK_CONTROL_MASK | GDK_SHIFT_MASK, std::nullopt},
      {GDK_KEY_x, GDK_CONTROL_MASK, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(edit_key_for(c.keyval, static_cast<GdkModifierType>(c.state)), c.key)
        << "keyval " << c.keyval << " state " << c.state;
  }
}

}  // namespace
}  // namespace shell
