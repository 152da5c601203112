/*
 * Recognises the two requests main answers without starting a game, and holds the text that
 * explains the command line. The recognisers only look at the arguments; main decides what follows
 * and which stream the text goes to.
 */
#include "app/usage.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "app/product.h"

bool asks_for_usage(int argument_count, char* const* arguments) {
  // Checked before arguments[0] is read, so an empty command line is never dereferenced; "--help
  // extra" is not a request either.
  if (argument_count != 1) return false;
  for (const char* request : {"--help", "-h", "-?"}) {
    if (std::strcmp(arguments[0], request) == 0) return true;
  }
  return false;
}

bool asks_for_console(int argument_count, char* const* arguments) {
  // Accepts any count from one up, so that "-S" alone or "-S 1 2" still counts as a console
  // request and main can answer it with the usage text and status 1.
  return argument_count >= 1 &&
         (std::strcmp(arguments[0], "-S") == 0 || std::strcmp(arguments[0], "-s") == 0 ||
          std::strcmp(arguments[0], "/S") == 0);
}

void print_usage(std::FILE* to) {
  // The whole text is a format string: its two %s take the title and version, and a literal
  // percent sign added here must be doubled.
  std::fprintf(
      to,
      "%s %s\n"
      "\n"
      "Run it with the game directory as the working directory:\n"
      "  voidlncr                     a local game at the console (asks for a login)\n"
      "  voidlncr NODE DROPDIR TYPE   a door start from the BBS: the node number, the directory\n"
      "                               of the drop file and its type (DOOR32, GAP, WWIV, QBBS,\n"
      "                               RBBS, WILDCAT, PCBOARD, PCBOARD14, SPITFIRE, SPITFIREK,\n"
      "                               SPITFIREM or SPITFIREF)\n"
      "  voidlncr -I                  deletes the world and builds a new galaxy\n"
      "  voidlncr -M                  daily maintenance\n"
      "  voidlncr -R                  clears every player's \"in use\" flag\n"
      "  voidlncr -C [DIR]            checks the world in DIR (a backup, say; default the\n"
      "                               game directory) without changing it; exit status 1\n"
      "                               when something is damaged\n"
      "  voidlncr -E                  the sysop editor\n"
      "  voidlncr -S NODE             the sysop's console of a running node (Ctrl-] detaches)\n"
      "  voidlncr --help              this text\n",
      product_title, product_version);
}
