#pragma once

// The sysop's availability for pages, taken from the drop file when first asked.
struct sysop_flags {
  char available = '1';
  char page_always = '0';
  bool chat_running = false;
  bool chat_happened = false;
};

sysop_flags& sysop_flags_of_process();
// The paging hours of the time file (all day without one) contain the time of day.
bool within_paging_hours(int seconds_since_midnight);
