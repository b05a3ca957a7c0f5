#pragma once

// A multichannel block delay over a linear buffer of delay + maxBlock samples per channel;
// samples start .. start + delay - 1 of a channel hold its delayed history, oldest first.
//
// Audio thread only, but for reserve. process never allocates; setDelay reallocates only for a
// delay beyond the storage that reserve set aside.
class DelayClass
{
public:
    // delay in samples (a negative delay counts as 0); maxBlock bounds the chunks of the
    // in-place path (at least 1).
    DelayClass(int numChannels, int delay, int maxBlock);
    DelayClass(const DelayClass&) = delete;
    DelayClass& operator=(const DelayClass&) = delete;

    // True when every channel has its buffer; an instance without them does not process.
    virtual bool isValid();
    // Takes the new delay, reallocating only beyond the storage; the history is lost even
    // when the delay is the same.
    virtual void setDelay(int samples);
    // in and out are arrays of channel pointers; each channel's block starts at its offset.
    // Processing in place (or a block shorter than the delay) goes through the buffer in
    // chunks of at most maxBlock samples.
    virtual void process(float** in, int inOffset, float** out, int outOffset, int count);
    virtual ~DelayClass();
    // Silences the history.
    virtual void clear();

    // Reallocates with storage for delays up to maxDelay, so that setDelay never allocates for
    // them; the history is lost, as with setDelay. Not on the audio thread.
    void reserve(int maxDelay);

    int getDelay() const { return m_nDelay; }
    int getNumChannels() const { return m_nNumChannels; }

private:
    void allocate();
    void free();

    int m_nNumChannels;
    int m_nDelay;
    int m_nStorage; // the longest delay the buffers hold: m_nDelay or more
    int m_nMaxBlock;
    float** m_ppBuffers = nullptr;
    int* m_pStarts = nullptr; // per channel, where its history starts: 0 .. maxBlock
    bool m_bValid = false;    // every buffer exists; set where they are allocated and freed
};
