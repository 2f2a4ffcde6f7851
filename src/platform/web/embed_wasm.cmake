# Writes the audio thread's wave module into a source file of the page's program, as its bytes: the page
# hands them to the audio thread (PageWaveModuleBytes, page_sound.hpp).
# cmake -DWASM=.../problemas_page_wave.wasm -DOUT=.../page_wave_bytes.cpp -P embed_wasm.cmake
file(READ "${WASM}" hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
# A line of 32 bytes at a time keeps the file readable by a compiler's diagnostics.
string(REGEX REPLACE "((0x..,){32})" "\\1\n" bytes "${bytes}")
file(WRITE "${OUT}" "// Made by the build from problemas_page_wave.wasm: the audio thread's wave module.
#include \"platform/web/page_sound.hpp\"

namespace {

const unsigned char kWaveModule[] = {
${bytes}
};

}  // namespace

std::span<const unsigned char> problemas::PageWaveModuleBytes() { return kWaveModule; }
")
