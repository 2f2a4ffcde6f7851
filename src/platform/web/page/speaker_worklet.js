// The speaker's output on the audio thread: plays the blocks the program renders, each sample at its own
// frame of the audio output's clock (a block that comes late loses its past frames; a gap is silence), so
// that the program's schedule, not the arrival of the blocks, times the sound. Handed to the AudioWorklet
// as the source of this function (page.js).
function problemasSpeakerWorklet() {
  class ProblemasSpeaker extends AudioWorkletProcessor {
    constructor() {
      super();
      this.blocks = [];
      // Frames that came after their moment had passed: the program rendered too little ahead.
      this.lateFrames = 0;
      // The player's volume (page.js): a fraction of full, 0 when muted.
      this.volume = 1;
      this.port.onmessage = (event) => {
        if (event.data.type === 'volume') {
          this.volume = event.data.value;
        } else if (event.data.clear) {
          this.blocks = [];
        } else {
          this.lateFrames += Math.max(0, Math.min(event.data.samples.length, currentFrame - event.data.first));
          this.blocks.push(event.data);
          this.port.postMessage({lateFrames: this.lateFrames});
        }
      };
    }

    process(inputs, outputs) {
      const output = outputs[0];
      const channel = output[0];
      const start = currentFrame;
      const end = start + channel.length;
      channel.fill(0);
      while (this.blocks.length > 0 && this.blocks[0].first + this.blocks[0].samples.length <= start) {
        this.blocks.shift();
      }
      for (const block of this.blocks) {
        if (block.first >= end) continue;
        const from = Math.max(start, block.first);
        const to = Math.min(end, block.first + block.samples.length);
        const volume = this.volume;
        for (let frame = from; frame < to; ++frame) {
          channel[frame - start] = volume * block.samples[frame - block.first];
        }
      }
      for (let other = 1; other < output.length; ++other) output[other].set(channel);
      return true;
    }
  }
  registerProcessor('problemas-speaker', ProblemasSpeaker);
}
