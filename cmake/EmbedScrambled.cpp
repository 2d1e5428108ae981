// Build tool: writes a C++ source that holds a text file scrambled (every byte XORed with the
// key), as the program carries its built-in record libraries.
// Usage: EmbedScrambled <input> <output.cpp> <symbol> <key>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s input output symbol key\n", argv[0]);
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const unsigned key = unsigned(std::strtoul(argv[4], nullptr, 0)) & 0xFF;
    std::string out = "// Generated from " + std::string(argv[1]) + "; do not edit.\n";
    out += "extern const unsigned char " + std::string(argv[3]) + "[];\n";
    out += "extern const int " + std::string(argv[3]) + "Length;\n";
    out += "const unsigned char " + std::string(argv[3]) + "[] = {";
    for (size_t i = 0; i < text.size(); ++i) {
        char value[8];
        std::snprintf(value, sizeof(value), "%s%u,", i % 24 == 0 ? "\n" : "", unsigned((unsigned char)text[i]) ^ key);
        out += value;
    }
    out += "0};\nconst int " + std::string(argv[3]) + "Length = " + std::to_string(text.size()) + ";\n";
    std::ofstream file(argv[2], std::ios::binary | std::ios::trunc);
    file << out;
    return file ? 0 : 1;
}
