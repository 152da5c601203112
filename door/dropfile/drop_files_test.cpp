/*
 * Checks how the files of a BBS become a bbs_info. A test writes NODES.BBS, PORTS.BBS and a drop
 * file into a temporary directory as needed, calls read_drop_files with a fixed time, and compares
 * the result code and the fields. Two tables drive the format tests, one for the types that take
 * their port from NODES.BBS and one for DOOR32, which describes its own line. The remaining tests
 * cover line cutting, names, number limits, local callers, the order of errors, messages and the
 * copy into door_state.
 */
#include "door/dropfile/drop_files.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>

#include "door/door_state.h"
#include "door/dropfile/bbs_types.h"
#include "door/dropfile/drop_files_io.h"
#include "door/dropfile/drop_files_state.h"
#include "door/dropfile/ports.h"
#include "door/testing/drop_files_testing.h"

namespace {

// 10:00 in seconds since midnight; expected end times are mostly written as an offset from it.
constexpr std::int32_t now = 36000;

// A PCBoard record of 128 bytes (or size) with the given texts at their offsets.
std::string pcboard(std::initializer_list<std::pair<const int, std::string>> fields,
                    std::size_t size = 128) {
  std::string record(size, ' ');
  // Each text replaces as many blanks as it is long, so the record keeps its size as long as the
  // text fits before the end. A text running past the end would make the record longer and spoil
  // the size checks.
  for (const auto& [offset, text] : fields)
    record.replace(static_cast<std::size_t>(offset), text.size(), text);
  return record;
}

std::string le16(int v) { return {static_cast<char>(v & 0xff), static_cast<char>(v >> 8 & 0xff)}; }
// Low word first, and the low byte first within each word: 5400 is 0x1518 and becomes the bytes 18
// 15 00 00.
std::string le32(std::int32_t v) { return le16(v & 0xffff) + le16(v >> 16 & 0xffff); }

// One row of the format table, filled by position, so the order of the fields matters. The
// defaults let a row that expects an error stop after result, and let a remote caller on COM1
// leave out the port.
struct drop_case {
  const char* what;
  const char* type;
  const char* file;
  std::string bytes;
  int result;
  const char* name = "";
  int level = 0;
  std::int32_t end_time = 0;
  int port = 1;
  char snoop = '1';
  char sysop_available = '1';
};

// GoogleTest finds this overload through the argument's type and prints the short description
// instead of the bytes of the whole struct.
void PrintTo(const drop_case& c, std::ostream* out) { *out << c.what; }

std::string spitfire(int count, const std::string& speed = "2400") {
  return text_file(count, {{2, "  JOHN SMITH"}, {5, speed}, {7, " 30"}, {11, "50"}});
}
std::string wwiv(int count, const std::string& speed = "19200") {
  return text_file(count, {{3, "Jane Doe"}, {11, "20"}, {16, "900"}, {20, speed}});
}
std::string gap(int count, const std::string& port = "COM1:") {
  return text_file(count,
                   {{1, port}, {6, "N"}, {8, "y"}, {10, "BOB BROWN"}, {15, "100"}, {18, "3600"}});
}
std::string dorinfo(int count, const std::string& port = "COM1") {
  return text_file(
      count, {{1, "Star Port"}, {4, port}, {7, "JOHN"}, {8, "SMITH"}, {11, "80"}, {12, "45"}});
}
std::string wildcat(int count, const std::string& local = "REMOTE") {
  return text_file(count, {{1, "ANN LEE"}, {4, "30"}, {5, "10"}, {28, local}});
}

// The missing-file rows store good contents under a name the type does not look for, such as
// DORINFO2.DEF for node 1. In the PCBoard records "-1" stands for yes and " 0" for no, at offset 0
// for snoop and at offset 4 for sysop_available. PCBOARD14 counts minutes from now, so 60 gives
// now + 3600, whereas PCBOARD adds its seconds to the start time in the record: 30000 + 5400 =
// 35400, whatever now is. Level 100 is expected for both, though none of the fields set here holds
// it.
const drop_case drop_cases[] = {
    {"spitfire", "SPITFIRE", "SFDOORS.DAT", spitfire(20), 0, "JOHN SMITH", 50, now + 1800},
    {"spitfire short", "SPITFIRE", "SFDOORS.DAT", spitfire(19), -82},
    {"spitfire speed 0 is local", "SPITFIRE", "SFDOORS.DAT", spitfire(20, "0"), 0, "JOHN SMITH", 50,
     now + 1800, 0},
    {"spitfire K missing", "SPITFIREK", "SFDOORS.DAT", spitfire(20), -83},
    {"spitfire M", "spitfirem", "SFMESS.DAT", spitfire(20), 0, "JOHN SMITH", 50, now + 1800},
    {"spitfire F short", "SPITFIREF", "SFFILE.DAT", spitfire(3), -88},
    {"wwiv", "WWIV", "CHAIN.TXT", wwiv(21), 0, "Jane Doe", 20, now + 900},
    {"wwiv short", "WWIV", "CHAIN.TXT", wwiv(20), -72},
    {"wwiv speed 0 is local", "WWIV", "CHAIN.TXT", wwiv(21, "0"), 0, "Jane Doe", 20, now + 900, 0},
    {"wwiv speed 450", "WWIV", "CHAIN.TXT", wwiv(21, "  450"), 0, "Jane Doe", 20, now + 900},
    {"gap", "GAP", "DOOR.SYS", gap(31), 0, "BOB BROWN", 100, now + 3600, 1, '0', '1'},
    {"gap 30 lines", "GAP", "DOOR.SYS", gap(30), -62},
    {"gap 40 lines", "GAP", "DOOR.SYS", gap(40), 0, "BOB BROWN", 100, now + 3600, 1, '0', '1'},
    {"gap com0 is local", "GAP", "DOOR.SYS", gap(31, " com0:"), 0, "BOB BROWN", 100, now + 3600, 0,
     '0', '1'},
    {"gap lower-case file name", "GAP", "door.sys", gap(31), 0, "BOB BROWN", 100, now + 3600, 1,
     '0', '1'},
    {"gap missing", "GAP", "DOOR.TXT", gap(31), -61},
    {"qbbs", "QBBS", "DORINFO1.DEF", dorinfo(12), 0, "JOHN SMITH", 80, now + 2700},
    {"qbbs short", "QBBS", "DORINFO1.DEF", dorinfo(11), -52},
    {"qbbs missing", "QBBS", "DORINFO2.DEF", dorinfo(12), -51},
    {"rbbs com0 is local", "RBBS", "dorinfo1.def", dorinfo(12, "COM0"), 0, "JOHN SMITH", 80,
     now + 2700, 0},
    {"rbbs short", "RBBS", "DORINFO1.DEF", dorinfo(11), -24},
    {"rbbs missing", "RBBS", "DORINFO2.DEF", dorinfo(12), -23},
    {"wildcat", "WILDCAT", "CALLINFO.BBS", wildcat(28), 0, "ANN LEE", 30, now + 600},
    {"wildcat local keeps name and time", "WILDCAT", "CALLINFO.BBS", wildcat(28, "  local"), 0,
     "ANN LEE", 30, now + 600, 0},
    {"wildcat short", "WILDCAT", "CALLINFO.BBS", wildcat(27), -42},
    {"wildcat missing", "WILDCAT", "CALLINFO.TXT", wildcat(28), -41},
    {"pcboard14 in lower case", "pcboard14", "PCBOARD.SYS",
     pcboard({{0, " 0"}, {4, "-1"}, {18, "2400 "}, {84, "MARY JONES\r"}, {109, le16(60)}}), 0,
     "MARY JONES", 100, now + 3600, 1, '0', '1'},
    {"pcboard14 local", "PCBOARD14", "PCBOARD.SYS",
     pcboard({{0, "-1"}, {4, " 0"}, {18, "Local"}, {84, "MARY JONES"}, {109, le16(5)}}), 0,
     "MARY JONES", 100, now + 300, 0, '1', '0'},
    {"pcboard14 short", "PCBOARD14", "PCBOARD.SYS", pcboard({}, 127), -32},
    {"pcboard", "PCBOARD", "PCBOARD.SYS",
     pcboard({{0, "-1"}, {4, "-1"}, {14, "TOM GREEN"}, {72, le32(30000)}, {76, le32(5400)}}), 0,
     "TOM GREEN", 100, 35400, 1, '1', '1'},
    {"pcboard missing", "PCBOARD", "PCBOARD.DAT", pcboard({}), -31},
    {"empty type", "", "DOOR.SYS", gap(31), 1},
    {"unknown type", "MAXIMUS", "DOOR.SYS", gap(31), 1},
};

// Serves the TEST_P below. The plain TEST(DropFiles, ...) cases do not use this class, and
// GoogleTest runs the parameterized ones as Formats/DropFiles, so the two suites stay apart.
class DropFiles : public ::testing::TestWithParam<drop_case> {};

TEST_P(DropFiles, ReadsEachFormat) {
  const drop_case& c = GetParam();
  temp_dir dir;
  // A valid port for node 1 lets the look-up succeed, so that a non-zero result comes from the
  // drop file or its type.
  dir.write("NODES.BBS", "COM1\r\n");
  dir.write("PORTS.BBS", "COM1 3F8 IRQ4 INTR HARD NO\r\n");
  dir.write(c.file, c.bytes);
  bbs_info info;
  info.sysop_available = '1';
  ASSERT_EQ(read_drop_files(1, dir.dir().c_str(), c.type, now, info), c.result);
  // After an expected error the contents of info are not checked.
  if (c.result != 0) return;
  EXPECT_EQ(info.login_name, padded(c.name));
  EXPECT_EQ(info.security_level, c.level);
  EXPECT_EQ(info.start_time, now);
  EXPECT_EQ(info.end_time, c.end_time);
  EXPECT_EQ(info.port, c.port);
  // A drop file that declares the caller local must also clear the line found through NODES.BBS,
  // not just the port number.
  EXPECT_EQ(info.line.kind, c.port == 0 ? line_kind::none : line_kind::node_port);
  EXPECT_EQ(info.snoop, c.snoop);
  EXPECT_EQ(info.sysop_available, c.sysop_available);
  EXPECT_EQ(info.page_always, '0');
  EXPECT_EQ(info.line_feed_nulls, 0);
}

INSTANTIATE_TEST_SUITE_P(Formats, DropFiles, ::testing::ValuesIn(drop_cases), case_name);

TEST(DropFiles, LinesEndInLfOrCrLfAndLongLinesAreCut) {
  temp_dir dir;
  dir.write("NODES.BBS", "COM1\n");
  dir.write("PORTS.BBS", "COM1 3F8 IRQ4 INTR NONE NO\n");
  // 127 characters of line 1, its rest becoming line 2: the name, and every later line moves.
  dir.write("SFDOORS.DAT", std::string(127, 'x') + "  LONG NAME\n" +
                               text_file(18, {{3, "2400"}, {5, "15"}, {9, "7"}}, "\n"));
  bbs_info info;
  ASSERT_EQ(read_drop_files(1, dir.dir().c_str(), "SPITFIRE", now, info), 0);
  EXPECT_EQ(info.login_name, padded("LONG NAME"));
  EXPECT_EQ(info.end_time, now + 900);
  EXPECT_EQ(info.security_level, 7);
}

TEST(DropFiles, NamesAreCutAt31AndNumbersSaturate) {
  temp_dir dir;
  dir.write("NODES.BBS", "COM1\r\n");
  dir.write("PORTS.BBS", "COM1 3F8 IRQ4 INTR NONE NO\r\n");
  dir.write("DORINFO1.DEF", text_file(12, {{1, "Star Port  "},
                                           {7, "BARTHOLOMEW-ALEXANDER"},
                                           {8, "VANDERBILT-SMITH"},
                                           {11, "99999999999"},
                                           {12, "99999999999"}}));
  bbs_info info;
  ASSERT_EQ(read_drop_files(1, dir.dir().c_str(), "QBBS", now, info), 0);
  // The first name takes 21 characters and the blank one more, which leaves 9 of the last name.
  EXPECT_EQ(std::string(info.login_name), "BARTHOLOMEW-ALEXANDER VANDERBIL");
  // The text saturates first as a 32-bit number and then again in the 16-bit field.
  EXPECT_EQ(info.security_level, 32767);
  // Adding the minutes to now must saturate as well; a wrapped sum would put the end in the past.
  EXPECT_EQ(info.end_time, 2147483647);
  // The blanks after the board's name in the file are dropped.
  EXPECT_STREQ(info.bbs_name, "Star Port");
}

// A name keeps only what can be shown: control bytes and escape sequences are dropped.
TEST(DropFiles, NamesKeepOnlyPrintableCharacters) {
  // The literals are split because a \x escape takes in all the hex digits that follow it:
  // "\x07EA" would be a single character. The rows cover ESC [ sequences, a lone ESC at the end,
  // ESC with one more byte, the one-byte 0x9b form, a sequence that never finishes and so leaves a
  // blank name, and a byte above 0x7f that must be kept.
  const struct {
    const char* bytes;
    const char* name;
  } cases[] = {
      {"\x1b[1;31mRHEA\x1b[0m TARN", "RHEA TARN"},
      {"RH\x07"
       "EA\tTA\x7f"
       "RN\x1b",
       "RHEATARN"},
      {"\x1b"
       "cRHEA \x9b"
       "2JTARN",
       "RHEA TARN"},
      {"\x1b[", ""},
      {"Ren\xe9"
       "e",
       "Ren\xe9"
       "e"},
  };
  for (const auto& c : cases) {
    char name[32];
    copy_padded_name(name, c.bytes);
    EXPECT_EQ(std::string(name), padded(c.name)) << c.bytes;
  }
}

// Node 2 is on the second line of NODES.BBS, COM0, so its port is 0. DOOR.SYS is present and
// valid, yet its BOB BROWN must not replace the name already in info.
TEST(DropFiles, LocalNodeReadsNoFileAndKeepsTheName) {
  temp_dir dir;
  dir.write("NODES.BBS", "COM1\r\nCOM0\r\n");
  dir.write("DOOR.SYS", gap(31));
  bbs_info info;
  std::strcpy(info.login_name, "SYSOP");
  ASSERT_EQ(read_drop_files(2, dir.dir().c_str(), "GAP", now, info), 0);
  EXPECT_EQ(info.port, 0);
  EXPECT_STREQ(info.login_name, "SYSOP");
  EXPECT_EQ(info.node, 2);

  bbs_info local;
  // Node -1 succeeds with no directory and no type at all.
  ASSERT_EQ(read_drop_files(-1, "", "", now, local), 0);
  EXPECT_EQ(local.port, 0);
}

// Port 1 stands for a remote caller here although no file names a port. Were it 0, the drop file
// would be skipped and the name would stay empty.
TEST(DropFiles, WithoutNodesBbsTheCallerIsOnStandardInputAndOutput) {
  temp_dir dir;
  dir.write("DOOR.SYS", gap(31));
  bbs_info info;
  ASSERT_EQ(read_drop_files(1, dir.dir().c_str(), "GAP", now, info), 0);
  EXPECT_EQ(info.port, 1);
  EXPECT_EQ(info.line.kind, line_kind::stdio);
  EXPECT_EQ(info.login_name, padded("BOB BROWN"));
}

TEST(DropFiles, NodeErrorsComeFirst) {
  temp_dir dir;
  dir.write("DOOR.SYS", gap(31));
  bbs_info info;
  dir.write("NODES.BBS", "COM1\r\n");
  // The empty type is an error too, but the missing PORTS.BBS description is reported first. With
  // both files in place the same type gives result 1, as in the table above.
  EXPECT_EQ(read_drop_files(1, dir.dir().c_str(), "", now, info), ports_port_missing);
  dir.write("NODES.BBS", "COM\r\n");
  // "COM" without a port number is a bad device, even though DOOR.SYS could be read.
  EXPECT_EQ(read_drop_files(1, dir.dir().c_str(), "GAP", now, info), nodes_bad_device);
}

// The defaults describe no line at all; they are used by the rows that expect an error, which end
// before the line is compared.
struct door32_case {
  const char* what;
  const char* comm_type;
  const char* fd;
  int lines;
  int result;
  int port = 0;
  line_kind kind = line_kind::none;
};

void PrintTo(const door32_case& c, std::ostream* out) { *out << c.what; }

// A descriptor of 0 or -1 means standard input and output even for comm type 2, and comm type 0
// means it whatever the descriptor. The port is 1 in each successful row, since the caller counts
// as remote. An unknown comm type and a file of ten lines share the result -92.
const door32_case door32_cases[] = {
    {"telnet socket", "2", "7", 11, 0, 1, line_kind::socket_fd},
    {"serial descriptor", "1", "4", 11, 0, 1, line_kind::serial_fd},
    {"descriptor 0 is standard io", "2", "0", 11, 0, 1, line_kind::stdio},
    {"descriptor -1 is standard io", "2", "-1", 11, 0, 1, line_kind::stdio},
    {"comm type 0 is a caller on standard io", "0", "0", 11, 0, 1, line_kind::stdio},
    {"comm type 0 ignores its handle", "0", "5", 11, 0, 1, line_kind::stdio},
    {"unknown comm type", "5", "7", 11, -92},
    {"ten lines", "2", "7", 10, -92},
};

class Door32 : public ::testing::TestWithParam<door32_case> {};

TEST_P(Door32, DescribesTheLineWithoutNodesBbs) {
  const door32_case& c = GetParam();
  temp_dir dir;
  // The file name and the type are in lower case here, and both must still be recognised.
  dir.write("door32.sys", text_file(c.lines, {{1, c.comm_type},
                                              {2, c.fd},
                                              {4, "Mystic BBS v1.12  "},
                                              {6, "John Q. Smith"},
                                              {7, " Starbuck"},
                                              {8, "55"},
                                              {9, "42"},
                                              {11, "3"}}));
  bbs_info info;
  ASSERT_EQ(read_drop_files(1, dir.dir().c_str(), "door32", now, info), c.result);
  if (c.result != 0) return;
  EXPECT_EQ(info.port, c.port);
  EXPECT_EQ(info.line.kind, c.kind);
  if (c.kind != line_kind::none) {
    // fd keeps the number from the file even when it is not used: the row with comm type 0 and
    // handle 5 has kind stdio and fd 5.
    EXPECT_EQ(info.line.fd, std::stoi(c.fd));
  }
  EXPECT_EQ(info.login_name, padded("Starbuck"));
  EXPECT_EQ(info.security_level, 55);
  EXPECT_EQ(info.end_time, now + 42 * 60);
  EXPECT_EQ(info.node, 3);
  EXPECT_STREQ(info.bbs_name, "Mystic BBS v1.12");
}

INSTANTIATE_TEST_SUITE_P(CommTypes, Door32, ::testing::ValuesIn(door32_cases), case_name);

// Codes can share a text: -23 and -51 both report a missing DORINFOx.DEF for different types.
TEST(DropFiles, EveryResultHasItsMessage) {
  const struct {
    int code;
    const char* message;
  } cases[] = {
      {1, "Error: Bad type parameter"},
      {-1, "Error: Can't locate NODES.BBS"},
      {-2, "Error: Can't read node record in NODES.BBS"},
      {-3, "Error: Invalid device in NODES.BBS"},
      {-23, "Error: Can't locate DORINFOx.DEF"},
      {-24, "Error: Can't read DORINFOx.DEF"},
      {-31, "Error: Can't locate PCBOARD.SYS"},
      {-32, "Error: Can't read record in PCBOARD.SYS"},
      {-41, "Error: Can't locate CALLINFO.BBS"},
      {-42, "Error: Can't read record in CALLINFO.BBS"},
      {-51, "Error: Can't locate DORINFOx.DEF"},
      {-52, "Error: Can't read record in DORINFOx.DEF"},
      {-61, "Error: Can't locate DOOR.SYS"},
      {-62, "Error: Can't read record in DOOR.SYS"},
      {-71, "Error: Can't locate CHAIN.TXT"},
      {-72, "Error: Can't read record in CHAIN.TXT"},
      {-81, "Error: Can't locate SFDOORS.DAT"},
      {-82, "Error: Can't read record in SFDOORS.DAT"},
      {-83, "Error: Can't locate SFMAIN.DAT"},
      {-84, "Error: Can't read record in SFMAIN.DAT"},
      {-85, "Error: Can't locate SFMESS.DAT"},
      {-86, "Error: Can't read record in SFMESS.DAT"},
      {-87, "Error: Can't locate SFFILE.DAT"},
      {-88, "Error: Can't read record in SFFILE.DAT"},
      {-91, "Error: Can't locate DOOR32.SYS"},
      {-92, "Error: Can't read record in DOOR32.SYS"},
      {-93, "Error: Can't open the caller's line"},
      {-101, "Error: Can't access TIMEOFFx.DOR"},
      {-102, "Error: Can't access NAMES.DOR"},
  };
  for (const auto& c : cases) EXPECT_STREQ(bbs_info_message(c.code), c.message) << c.code;
  // Callers must be ready for nullptr: 0 is success, and -4 to -7 are port look-up results without
  // a text.
  for (const int undefined : {0, 2, -4, -5, -6, -7, -100})
    EXPECT_EQ(bbs_info_message(undefined), nullptr) << undefined;
}

TEST(DropFiles, AppliedToTheDoorState) {
  door_state state;
  std::strcpy(state.login_name, "BEFORE");
  state.security_level = 1000;
  // Starting from the state lets fields the BBS does not supply come back unchanged when the facts
  // are applied.
  bbs_info info = bbs_info_from_state(state);
  EXPECT_STREQ(info.login_name, "BEFORE");
  EXPECT_EQ(info.security_level, 1000);
  // A non-zero port is what makes apply_bbs_info set online to 1.
  info.port = 1;
  info.snoop = '0';
  info.end_time = 4000;
  info.line_feed_nulls = 2;
  info.node = 4;
  apply_bbs_info(info, state);
  EXPECT_EQ(state.online, 1);
  EXPECT_EQ(state.snoop, '0');
  EXPECT_EQ(state.end_time, 4000);
  EXPECT_EQ(state.line_feed_nulls, 2);
  EXPECT_EQ(state.node, 4);
  // An empty bbs_name means the drop file named no board, so the state's own default stays. The
  // second call below shows that a name does replace it.
  EXPECT_STREQ(state.bbs_name, "None") << "kept without a name from the drop file";
  std::strcpy(info.bbs_name, "Star Port");
  apply_bbs_info(info, state);
  EXPECT_STREQ(state.bbs_name, "Star Port");
}

}  // namespace
