# Writes the audio thread's wave module into a script, as hexadecimal text the page decodes.
file(READ "${WASM}" bytes HEX)
file(WRITE "${OUT}" "// Made by the build from problemas_page_wave.wasm: the audio thread's wave module.\nvar problemasPageWaveHex = '${bytes}';\n")
