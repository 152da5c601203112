/*
 * Holds the table of drop-file types and the steps their readers share. A type is found by name,
 * gives its file name for a node, and its format then tells parse_drop_file whether the PCBoard or
 * the text reader gets the bytes. Those readers call back here to work out end times and to turn a
 * caller local.
 */
#include "door/dropfile/bbs_types.h"

#include <array>

#include "door/dropfile/bbs_types_pcboard.h"
#include "door/dropfile/bbs_types_text.h"
#include "door/dropfile/drop_files_io.h"

namespace {

// Rows may share a file and a format, so the name is what tells them apart. PCBOARD14 and PCBOARD
// also share their codes; a search by code stops at the first of them, which does no harm while
// their messages are equal.
constexpr std::array<bbs_type, 12> types = {{
    {"SPITFIRE", "SFDOORS.DAT", drop_format::spitfire, -81, -82, "Error: Can't locate SFDOORS.DAT",
     "Error: Can't read record in SFDOORS.DAT"},
    {"SPITFIREK", "SFMAIN.DAT", drop_format::spitfire, -83, -84, "Error: Can't locate SFMAIN.DAT",
     "Error: Can't read record in SFMAIN.DAT"},
    {"SPITFIREM", "SFMESS.DAT", drop_format::spitfire, -85, -86, "Error: Can't locate SFMESS.DAT",
     "Error: Can't read record in SFMESS.DAT"},
    {"SPITFIREF", "SFFILE.DAT", drop_format::spitfire, -87, -88, "Error: Can't locate SFFILE.DAT",
     "Error: Can't read record in SFFILE.DAT"},
    {"WWIV", "CHAIN.TXT", drop_format::wwiv, -71, -72, "Error: Can't locate CHAIN.TXT",
     "Error: Can't read record in CHAIN.TXT"},
    {"GAP", "DOOR.SYS", drop_format::gap, -61, -62, "Error: Can't locate DOOR.SYS",
     "Error: Can't read record in DOOR.SYS"},
    {"QBBS", "DORINFO?.DEF", drop_format::dorinfo, -51, -52, "Error: Can't locate DORINFOx.DEF",
     "Error: Can't read record in DORINFOx.DEF"},
    {"RBBS", "DORINFO?.DEF", drop_format::dorinfo, -23, -24, "Error: Can't locate DORINFOx.DEF",
     "Error: Can't read DORINFOx.DEF"},
    {"WILDCAT", "CALLINFO.BBS", drop_format::wildcat, -41, -42, "Error: Can't locate CALLINFO.BBS",
     "Error: Can't read record in CALLINFO.BBS"},
    {"PCBOARD14", "PCBOARD.SYS", drop_format::pcboard14, -31, -32,
     "Error: Can't locate PCBOARD.SYS", "Error: Can't read record in PCBOARD.SYS"},
    {"PCBOARD", "PCBOARD.SYS", drop_format::pcboard, -31, -32, "Error: Can't locate PCBOARD.SYS",
     "Error: Can't read record in PCBOARD.SYS"},
    {"DOOR32", "DOOR32.SYS", drop_format::door32, -91, -92, "Error: Can't locate DOOR32.SYS",
     "Error: Can't read record in DOOR32.SYS"},
}};

}  // namespace

const bbs_type* find_bbs_type(std::string_view name) {
  for (const bbs_type& type : types)
    if (equals_nocase(name, type.name)) return &type;
  return nullptr;
}

const bbs_type* bbs_types_begin() { return types.data(); }
const bbs_type* bbs_types_end() { return types.data() + types.size(); }

std::string drop_file_name(const bbs_type& type, int node) {
  std::string name = type.file;
  const std::size_t mark = name.find('?');
  if (mark == std::string::npos) return name;
  // One character has to name the node: digits for 0 to 9, letters for 10 to 35, so node 11 gives
  // DORINFOB.DEF.
  if (node < 0 || node > 35) return {};
  name[mark] = static_cast<char>(node < 10 ? '0' + node : 'A' + node - 10);
  return name;
}

bool parse_drop_file(drop_format format, std::string_view bytes, std::int32_t now, bbs_info& info) {
  // The defaults come first because a reader may replace them, as the PCBOARD reader does with the
  // logon time. They stay set even when the reader returns false.
  info.start_time = now;
  info.logon_time = now;
  info.page_always = '0';
  info.line_feed_nulls = 0;
  if (format == drop_format::pcboard14 || format == drop_format::pcboard)
    return parse_pcboard_file(format, bytes, now, info);
  return parse_text_drop_file(format, bytes, now, info);
}

std::int32_t time_after(std::int32_t now, std::int64_t seconds) {
  // Adding in 64 bits lets the clamp see the true sum; a 32-bit sum could overflow before it was
  // checked.
  return clamp_to<std::int32_t>(std::int64_t{now} + seconds);
}

void make_local(bbs_info& info) {
  info.port = 0;
  info.line = {};
}
