#include "door/sysop/sysop_flags.h"

#include "door/door_state.h"
#include "door/time_file.h"

sysop_flags& sysop_flags_of_process() {
  static sysop_flags flags = [] {
    sysop_flags fresh;
    const bbs_info& facts = door_state_of_process().bbs_facts;
    fresh.available = facts.sysop_available == '0' ? '0' : '1';
    fresh.page_always = facts.page_always == '1' ? '1' : '0';
    return fresh;
  }();
  return flags;
}

bool within_paging_hours(int seconds_since_midnight) {
  time_file rules;
  // A missing or short file leaves the all-day defaults in place.
  read_time_file(door_state_of_process().time_file_name, rules);
  const int now = seconds_since_midnight;
  if (rules.paging_start <= rules.paging_end) {
    return now >= rules.paging_start && now <= rules.paging_end;
  }
  // Hours that run past midnight.
  return now >= rules.paging_start || now <= rules.paging_end;
}
