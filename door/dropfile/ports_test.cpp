/*
 * Tests the parsers that find which COM port a node uses and how that port is described, then the
 * function that joins both answers. Two tables of file texts drive parameterized tests that
 * compare result codes; the parsers take the text itself, so no file is needed there. The last
 * test writes real files into a temporary directory and follows the lookup from node number
 * through port number to port entry.
 */
#include "door/dropfile/ports.h"

#include <gtest/gtest.h>

#include <ostream>

#include "door/testing/drop_files_testing.h"

namespace {

// A row whose result is not 0 leaves port at its default, as the test compares the port only after
// success.
struct nodes_case {
  const char* what;
  const char* bytes;
  int node;
  int result;
  int port = 0;
};

// GoogleTest finds this overload by argument-dependent lookup, so a failed row is reported by its
// description instead of the struct's bytes.
void PrintTo(const nodes_case& c, std::ostream* out) { *out << c.what; }

const nodes_case nodes_cases[] = {
    {"node 1 uses line 1", "COM1\r\nCOM2\r\n", 1, 0, 1},
    {"node 0 uses line 1", "COM3\n", 0, 0, 3},
    {"node 2", "COM1\r\ncom2 modem line\r\n", 2, 0, 2},
    {"word ends at tab", "COM4\tx\n", 1, 0, 4},
    {"word ends at ctrl z", "COM5\x1a", 1, 0, 5},
    {"com0 is local", "COM0\n", 1, 0, 0},
    {"com9 names port 9", "COM9\n", 1, 0, 9},
    {"com10 is invalid", "COM10\n", 1, -3},
    {"comx is invalid", "COMX\n", 1, -3},
    {"lpt1 is invalid", "LPT1\n", 1, -3},
    {"empty line is invalid", "\nCOM1\n", 1, -3},
    {"too few lines", "COM1\r\nCOM2\r\n", 3, -2},
    {"empty file", "", 0, -2},
};

class Nodes : public ::testing::TestWithParam<nodes_case> {};

TEST_P(Nodes, FindTheNodesPort) {
  const nodes_case& c = GetParam();
  // No row expects -1, so a parser that reports success without setting the port fails the
  // comparison.
  int port = -1;
  ASSERT_EQ(parse_nodes_file(c.bytes, c.node, port), c.result);
  if (c.result == 0) {
    EXPECT_EQ(port, c.port);
  }
}

INSTANTIATE_TEST_SUITE_P(Lines, Nodes, ::testing::ValuesIn(nodes_cases), case_name);

struct ports_case {
  const char* what;
  const char* bytes;
  int result;
};

void PrintTo(const ports_case& c, std::ostream* out) { *out << c.what; }

// A malformed line gives -4, a second description of the same port -5 even when its case differs,
// and a text that ends, or reaches ctrl z, before describing a port -6.
const ports_case ports_cases[] = {
    {"plain line", "COM2 2F8 IRQ3 INTR HARD NO\r\n", 0},
    {"lower case", "com1 3f8 irq4 intr none no\n", 0},
    {"tabs and comments", "; ports\n\n\tCOM1\t3F8  IRQ4 PORT SOFT YES\n", 0},
    {"seventh field comment", "COM1 3F8 IRQ4 BIOS BOTH NO ;main modem line\n", 0},
    {"seventh field without semicolon", "COM1 3F8 IRQ4 BIOS BOTH NO main\n", -4},
    {"five fields", "COM1 3F8 IRQ4 INTR NONE\n", -4},
    {"com9", "COM9 3F8 IRQ4 INTR NONE NO\n", -4},
    {"com0", "COM0 3F8 IRQ4 INTR NONE NO\n", -4},
    {"five-letter port", "COM11 3F8 IRQ4 INTR NONE NO\n", -4},
    {"five hex digits", "COM1 003F8 IRQ4 INTR NONE NO\n", -4},
    {"not hex", "COM1 3G8 IRQ4 INTR NONE NO\n", -4},
    {"irq8", "COM1 3F8 IRQ8 INTR NONE NO\n", -4},
    {"unknown method", "COM1 3F8 IRQ4 DMA NONE NO\n", -4},
    {"unknown flow", "COM1 3F8 IRQ4 INTR XON NO\n", -4},
    {"unknown share", "COM1 3F8 IRQ4 INTR NONE MAYBE\n", -4},
    {"blank line is not empty", "COM1 3F8 IRQ4 INTR NONE NO\n   \n", -4},
    {"port twice", "COM1 3F8 IRQ4 INTR NONE NO\ncom1 2F8 IRQ3 INTR NONE NO\n", -5},
    {"only comments", "; nothing here\n\n", -6},
    {"ctrl z ends the file", "COM1 3F8 IRQ4 INTR NONE NO\n\x1a\ngarbage\n", 0},
    {"ctrl z before any port", "\x1a\nCOM1 3F8 IRQ4 INTR NONE NO\n", -6},
};

class Ports : public ::testing::TestWithParam<ports_case> {};

TEST_P(Ports, CheckEveryField) {
  port_table table{};
  EXPECT_EQ(parse_ports_file(GetParam().bytes, table), GetParam().result);
}

INSTANTIATE_TEST_SUITE_P(Lines, Ports, ::testing::ValuesIn(ports_cases), case_name);

TEST(Ports, KeepTheDescription) {
  port_table table{};
  ASSERT_EQ(parse_ports_file("COM2 2F8 IRQ3 INTR HARD NO\nCOM8 fff IRQ7 bios soft yes\n", table),
            0);
  // The table is indexed by port number minus one: COM2 is at index 1 and COM8 at 7.
  const port_entry& com2 = table[1];
  EXPECT_EQ(com2.defined, 2);
  EXPECT_EQ(com2.address, 0x2f8);
  EXPECT_EQ(com2.irq, 3);
  EXPECT_EQ(com2.method, method_intr);
  EXPECT_EQ(com2.flow, flow_hard);
  EXPECT_EQ(com2.share, 0);
  const port_entry& com8 = table[7];
  EXPECT_EQ(com8.address, 0xfff);
  EXPECT_EQ(com8.method, method_bios);
  EXPECT_EQ(com8.flow, flow_soft);
  EXPECT_EQ(com8.share, 1);
  // COM1 has no line, so its entry keeps the zero the table was initialised with.
  EXPECT_EQ(table[0].defined, 0);
}

TEST(Ports, TheNodesPortMustBeDescribed) {
  temp_dir dir;
  int port = 0;
  port_entry entry;
  EXPECT_EQ(read_node_port(dir.dir(), 1, port, entry), nodes_not_found);
  dir.write("nodes.bbs", "COM2\r\n");
  EXPECT_EQ(read_node_port(dir.dir(), 1, port, entry), ports_port_missing) << "no PORTS.BBS";
  dir.write("PORTS.BBS", "COM1 3F8 IRQ4 INTR NONE NO\r\n");
  EXPECT_EQ(read_node_port(dir.dir(), 1, port, entry), ports_port_missing);
  dir.write("PORTS.BBS", "COM2 2F8 IRQ3 INTR SOFT NO\r\n");
  ASSERT_EQ(read_node_port(dir.dir(), 1, port, entry), 0);
  EXPECT_EQ(port, 2);
  EXPECT_EQ(entry.flow, flow_soft);
  // The nodes parser accepts COM9, as the first table shows, but a COM9 line in the ports file is
  // rejected, so this port cannot be described.
  dir.write("nodes.bbs", "COM9\r\n");
  EXPECT_EQ(read_node_port(dir.dir(), 1, port, entry), ports_port_missing);
  dir.write("nodes.bbs", "COM0\r\n");
  dir.write("PORTS.BBS", "garbage\r\n");
  EXPECT_EQ(read_node_port(dir.dir(), 1, port, entry), 0) << "a local node needs no PORTS.BBS";
  EXPECT_EQ(port, 0);
}

}  // namespace
