// Random key and text events, as the window receives them from SDL, through the key translator: nothing
// crashes, and nothing comes out but the PC's key bytes (an ordinary key's character, or 0 and a known
// scan code), whatever the scan codes, key codes, modifiers and UTF-8 (or not) in the text.

#include <cstring>

#include "fuzz_support.hpp"
#include "platform/window/window_keys.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  problemas::fuzz::Tally();
  problemas::KeyStream keys{problemas::KeyStream::kUnbounded};
  problemas::WindowKeys translator(keys);
  problemas::fuzz::ByteReader input{data, size};
  while (input.size > 0) {
    SDL_Event event{};
    const std::uint8_t kind = input.Byte();
    switch (kind % 4) {
      case 0:
      case 1:
        event.type = kind % 8 < 4 ? SDL_KEYDOWN : SDL_KEYUP;
        // Any value the scan code's type holds (0..1023: SDL never hands over more), named or not.
        event.key.keysym.scancode = static_cast<SDL_Scancode>((input.Byte() | (input.Byte() << 8)) % 1024);
        event.key.keysym.sym = static_cast<SDL_Keycode>(kind & 0x40 ? input.Word() : input.Byte());
        event.key.keysym.mod = static_cast<Uint16>(input.Byte() | (input.Byte() << 8));
        event.key.repeat = input.Byte() & 1;
        break;
      case 2: {
        event.type = SDL_TEXTINPUT;
        // Up to the whole field, NUL-terminated or not.
        const std::size_t length = input.Byte() % (sizeof event.text.text + 1);
        for (std::size_t i = 0; i < length; ++i) event.text.text[i] = static_cast<char>(input.Byte());
        break;
      }
      default:
        event.type = input.Word();
        for (auto& byte : event.padding) byte = input.Byte();
        if (event.type == SDL_KEYDOWN || event.type == SDL_KEYUP) {
          // The raw bytes may be a key event too; its scan code still within what the type holds.
          std::uint32_t scancode = 0;
          std::memcpy(&scancode, &event.key.keysym.scancode, sizeof scancode);
          scancode %= 1024;
          std::memcpy(&event.key.keysym.scancode, &scancode, sizeof scancode);
        }
        break;
    }
    translator.Event(event);
    // The window hands over what is waiting in bursts.
    if (kind & 0x80) translator.EventsDrained();
  }
  translator.EventsDrained();
  const std::vector<std::uint8_t> bytes = keys.PopAll();
  problemas::fuzz::RequirePcKeyStream(bytes);
  problemas::fuzz::Tally().Add(bytes.size(), true);
  return 0;
}
