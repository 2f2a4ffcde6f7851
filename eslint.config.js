// The page's JavaScript (src/platform/web/page): its parts are classic scripts that the build puts into
// one, so each part's one constant is a global of the others, and emscripten's own names are the program's.
import js from '@eslint/js';

const browser = [
  'window', 'document', 'location', 'navigator', 'performance', 'console', 'setTimeout', 'clearTimeout',
  'requestAnimationFrame', 'queueMicrotask', 'localStorage', 'fetch', 'Response', 'ReadableStream', 'URL',
  'URLSearchParams', 'Blob', 'ImageData', 'ResizeObserver', 'AudioContext', 'AudioWorkletNode', 'WebAssembly', 'Element',
  'caches', 'Request', 'self',
];
const program = ['Module', 'HEAPU8', 'HEAPU32', 'UTF8ToString'];
const parts = ['Page', 'PagePicture', 'PageSound', 'PageKeys', 'PageNarration', 'PageApp', 'problemasSpeakerWorklet'];
const worklet = ['AudioWorkletProcessor', 'registerProcessor', 'sampleRate', 'currentFrame', 'WebAssembly'];
const asGlobals = (names, writable = false) => Object.fromEntries(names.map((name) => [name, writable ? 'writable' : 'readonly']));

export default [
  js.configs.recommended,
  {
    files: ['src/platform/web/page/**/*.js'],
    languageOptions: {
      ecmaVersion: 2020,
      sourceType: 'script',
      globals: { ...asGlobals(browser), ...asGlobals(program), ...asGlobals(parts) },
    },
    rules: {
      // Each part defines its one constant for the others.
      'no-unused-vars': ['error', { varsIgnorePattern: '^(Page\\w*|problemasSpeakerWorklet)$', caughtErrors: 'none' }],
      'no-redeclare': ['error', { builtinGlobals: false }],
    },
  },
  {
    files: ['src/platform/web/page/speaker_worklet.js'],
    languageOptions: { globals: asGlobals(worklet) },
  },
];
