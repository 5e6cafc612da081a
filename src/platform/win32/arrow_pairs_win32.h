// Spin arrows paired with the read-only field whose value they step (DialogView::pair_arrows)
// on a real dialog: the focus cue around the field and its arrows while the arrows have the
// focus, and the arrows' accessible name and value.
//
// The name and the value are the system's dynamic annotation of the arrows' own accessible
// object (the annotation service of the accessibility runtime): the system keeps the texts
// and answers every client, in any process, with no code of the module behind them; they are
// cleared when the dialog is destroyed. Where the service refuses the annotation, the arrows
// answer the accessibility query themselves (ArrowAccessible), for other threads only and
// only until the dialog is destroyed. The system libraries behind all this are loaded when the
// first pair is added; where one is missing, the arrows go without name and value and keep
// their focus cue.
#pragma once

#include <windows.h>

#include <array>

#include "platform/win32/com_libraries_win32.h"

struct IAccPropServices;

namespace brisel {

class ArrowAccessible;

class ArrowPairs {
 public:
  explicit ArrowPairs(HWND dialog) : dialog_(dialog) {}
  ~ArrowPairs();
  ArrowPairs(const ArrowPairs&) = delete;
  ArrowPairs& operator=(const ArrowPairs&) = delete;

  void add(int arrows_id, int field_id, const char* name);
  // After the program set a field's text: a paired field's arrows take it as their value
  // and a screen reader hears of the change.
  void field_changed(int field_id);

  // WM_PAINT of the dialog: draws the cue of the arrows with the focus in colour; false
  // when there was nothing to paint (the default handling then validates the window).
  bool paint(COLORREF colour);
  // The focus cues' visibility follows the dialog's UI state (WM_UPDATEUISTATE).
  void redraw_cues();
  // WM_DESTROY of the dialog: clears the annotations, disconnects every client of the
  // arrows' own objects and gives the arrows their window procedure back.
  void release();

 private:
  struct Pair {
    ArrowPairs* owner = nullptr;
    HWND arrows = nullptr;
    HWND field = nullptr;
    wchar_t name[40] = {};
    wchar_t value[64] = {};  // the field's text; the fields hold at most 31 characters
    WNDPROC original = nullptr;
    bool annotated = false;
    ArrowAccessible* object = nullptr;
  };

  static LRESULT CALLBACK arrows_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  void start_accessibility();
  void annotate_value(Pair& pair);
  LRESULT answer_object(Pair& pair, WPARAM wparam);
  LONG cue_thickness() const;
  RECT cue_rect(const Pair& pair) const;
  void redraw_cue(const Pair& pair);
  Pair* focused_pair();

  HWND dialog_;
  std::array<Pair, 4> pairs_{};
  std::size_t count_ = 0;
  bool accessibility_started_ = false;
  bool com_initialised_ = false;  // this thread's COM is ours to uninitialise
  bool single_threaded_apartment_ = false;
  IAccPropServices* annotations_ = nullptr;
  bool released_ = false;
  ComLibraries com_;  // loaded with the first pair, freed last
};

}  // namespace brisel
