#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

// What a scripted caller does on the screen of the node he plays on, for the parts of a call
// that live in their own files: wait for texts, type, pause, draw a random choice and note a
// finding. Each wait gives way when the call's planned fault comes due.
namespace e2e::multinode {

// Central Command as the full menu and as the expert prompt end it.
inline constexpr std::string_view central_full = "[E] Exit Void Lancer";
inline constexpr std::string_view central_expert = "C,I,E";
inline constexpr std::string_view lounge_title = "S T A R   L O U N G E";
inline constexpr std::string_view message_center_title = "M E S S A G E   C E N T E R";
// The prompts under a screen that waits for any key, and under a page (a report, a listing).
inline constexpr std::string_view any_key = "Press any key to continue...";
inline constexpr std::string_view page_end = "Press [RETURN] to continue...";

class call_steps {
 public:
  static constexpr int fault_due = -2;  // the planned fault's moment came first
  static constexpr int gone = -1;       // none of the texts came (noted as a finding)

  // The index of the first of markers the node sent since the last key, or fault_due or gone.
  virtual int expect(std::initializer_list<std::string_view> markers, const char* what) = 0;
  virtual int expect_one_of(const std::vector<std::string_view>& markers, const char* what) = 0;
  // What the node sent since the last key.
  virtual std::string since_last_key() const = 0;
  // One row of the node's screen as it stands, trailing blanks removed.
  virtual std::string screen_row(int row) const = 0;
  virtual void press(std::string_view keys) = 0;
  // Keeps reading for up to most_ms as a player thinks; false when the fault came due.
  virtual bool think(int most_ms) = 0;
  // A whole number from low to high, from the call's own random sequence.
  virtual int draw(int low, int high) = 0;
  virtual void note(const std::string& finding) = 0;

 protected:
  ~call_steps() = default;
};

}  // namespace e2e::multinode
