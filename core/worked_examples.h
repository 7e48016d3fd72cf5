// The two worked examples' batch files, byte for byte, for the tests of
// every layer that writes them (generator, command line, window).

#ifndef DOVRIN_CORE_WORKED_EXAMPLES_H_
#define DOVRIN_CORE_WORKED_EXAMPLES_H_

namespace dovrin::test {

// C:\ayac; aya00.out to aya02.out from title, main and ending; a pause
// after every second line; the made files copied to D:\game\data.
inline constexpr char kOutWorkedExample[] =
    "cd /d C:\\ayac\r\n"
    "\r\n"
    "ayac -oaya00.out C:\\work\\title.aya\r\n"
    "ayac -oaya01.out C:\\work\\main.aya\r\n"
    "pause\r\n"
    "ayac -oaya02.out C:\\work\\ending.aya\r\n"
    "\r\n"
    "copy aya00.out D:\\game\\data\\\r\n"
    "copy aya01.out D:\\game\\data\\\r\n"
    "copy aya02.out D:\\game\\data\\\r\n";

// C:\ayac; three sources in two folders, encrypted with the passphrase
// below; a pause after every second line; every .exa file of each source
// folder copied to D:\dist.
inline constexpr char kExaWorkedExamplePassphrase[] = "abcdefghijklmnop";
inline constexpr char kExaWorkedExample[] =
    "cd /d C:\\ayac\r\n"
    "\r\n"
    "ayac -p\"abcdefghijklmnop\" C:\\work\\game\\title.aya\r\n"
    "ayac -p\"abcdefghijklmnop\" C:\\work\\lib\\util.aya\r\n"
    "pause\r\n"
    "ayac -p\"abcdefghijklmnop\" C:\\work\\game\\main.aya\r\n"
    "\r\n"
    "copy C:\\work\\game\\*.exa D:\\dist\\\r\n"
    "copy C:\\work\\lib\\*.exa D:\\dist\\\r\n";

}  // namespace dovrin::test

#endif  // DOVRIN_CORE_WORKED_EXAMPLES_H_
