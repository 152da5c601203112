#pragma once

#include <functional>
#include <string>
#include <vector>

// The two accounts of a planetary battle: the attacker's page, shown line by line as the battle
// goes, and the transcript for the colony's owner, gathered until the battle is over.
class battle_report {
 public:
  explicit battle_report(std::function<void(const char*)> show_page = {});

  void page(const std::string& line);
  void transcript(const std::string& line);
  // An empty line in both accounts.
  void both_blank();

  const std::vector<std::string>& page_lines() const { return page_; }
  const std::vector<std::string>& transcript_lines() const { return transcript_; }

 private:
  std::function<void(const char*)> show_page_;
  std::vector<std::string> page_;
  std::vector<std::string> transcript_;
};

// The form of a text for a count: none for 0 (many when none is null), one for 1, and many
// formatted with the count otherwise.
std::string counted(long count, const char* none, const char* one, const char* many);
std::string counted(long count, const char* one, const char* many);

// The transcript as the colony's owner reads it: who attacked which colony, an empty line and
// the battle told from the defender's side.
std::vector<std::string> transcript_message(const char* colony_name, int system, int planet,
                                            const char* captain_name,
                                            const std::vector<std::string>& transcript);
