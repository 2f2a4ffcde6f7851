// The speaker on the audio thread: the program's calls arrive in messages, a run of them each, and the wave module (the same
// synth and schedule as every speaker, page_wave_module.cpp built to WebAssembly) stamps them on this
// output's own frames and renders them, block after block. The audio output's clock times the sound;
// nothing is estimated on the page's thread. Handed to the AudioWorklet as the source of this function
// (page.js), with the module's bytes in the node's options.
function problemasSpeakerWorklet() {
  class ProblemasSpeaker extends AudioWorkletProcessor {
    constructor(options) {
      super();
      const module = new WebAssembly.Module(options.processorOptions.wave);
      // The module needs nothing from outside: a grown memory is read afresh at every block anyway, and
      // whatever else it names (a libc's exit) is a fault if ever called.
      const imports = {};
      for (const wanted of WebAssembly.Module.imports(module)) {
        if (wanted.kind !== 'function') continue;
        imports[wanted.module] = imports[wanted.module] || {};
        imports[wanted.module][wanted.name] = wanted.name === 'emscripten_notify_memory_growth' ? () => {} :
          () => { throw new Error('the wave module called ' + wanted.name); };
      }
      this.wave = new WebAssembly.Instance(module, imports).exports;
      if (this.wave._initialize) this.wave._initialize();
      this.wave.wave_start(sampleRate);
      this.wave.wave_volume(options.processorOptions.volume);
      // Asked to say when everything stamped has been heard (at the program's end), and by which frame.
      this.quietWanted = false;
      // Asked the same at a key wait (the ask's number), for the page to let its audio rest.
      this.stillWanted = 0;
      // The output has rested: the schedule's next start is the rest's, not a lost pace.
      this.rested = false;
      this.port.onmessage = (event) => {
        for (const message of event.data) this.take(message);
      };
    }

    take(message) {
      const anchors = this.wave.wave_anchors();
      switch (message.type) {
        case 'tone': this.wave.wave_tone(message.divisor, message.due); break;
        case 'hold': this.wave.wave_hold(message.held ? 1 : 0, message.moment); break;
        case 'finish': this.quietWanted = true; break;
        case 'silence': this.wave.wave_silence(); this.quietWanted = true; break;
        case 'volume': this.wave.wave_volume(Math.min(1, Math.max(0, Number(message.value) || 0))); break;
        case 'rest': this.stillWanted = message.ask; return;
        case 'rested': this.rested = true; return;
      }
      if (message.type === 'tone' || message.type === 'hold') this.stillWanted = 0;
      // Said whenever the schedule starts afresh (the first tone, an output that lost its pace or stood
      // still), with the moment of the call that made it: whoever watches the sound can tell why it moved.
      if (this.wave.wave_anchors() !== anchors) {
        this.port.postMessage({type: 'anchored', moment: message.type === 'tone' ? message.due : message.moment,
                               frame: currentFrame, rested: this.rested});
      }
      if (message.type === 'tone' || message.type === 'hold') this.rested = false;
    }

    process(inputs, outputs) {
      const output = outputs[0];
      const channel = output[0];
      const samples = this.wave.wave_render(channel.length);
      channel.set(new Float32Array(this.wave.memory.buffer, samples, channel.length));
      for (let other = 1; other < output.length; ++other) output[other].set(channel);
      if (this.quietWanted && this.wave.wave_quiet()) {
        this.quietWanted = false;
        this.port.postMessage({type: 'quiet', late: this.wave.wave_late_events(), frame: currentFrame + channel.length});
      }
      if (this.stillWanted && this.wave.wave_quiet()) {
        this.port.postMessage({type: 'still', ask: this.stillWanted});
        this.stillWanted = 0;
      }
      return true;
    }
  }
  registerProcessor('problemas-speaker', ProblemasSpeaker);
}
