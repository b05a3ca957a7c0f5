#pragma once

#include <memory>

// The frame of an audio engine: owns one temporary buffer per output channel, lets the
// algorithm render a block into them and copies the result into the host's outputs, so that
// the outputs are overwritten whatever they held and may alias the inputs.
//
// Threads: every operation runs on one thread at a time; the plug-in keeps process away from
// creation, routing changes and destruction.
class CAlgoBasis
{
public:
    // sampleRate in Hz; blockSize is the largest block rendered at once (positive); numOut 0
    // means numIn.
    CAlgoBasis(int numIn, float sampleRate, int numOut, int blockSize);
    CAlgoBasis(const CAlgoBasis&) = delete;
    CAlgoBasis& operator=(const CAlgoBasis&) = delete;
    virtual ~CAlgoBasis();

    virtual int getLatency() { return 0; }
    virtual void resume() {}
    virtual void suspend() {}
    // Renders count frames of in (numIn channel pointers) into out (numOut channel pointers).
    // A block longer than the block size is rendered in pieces of at most the block size.
    // Denormal numbers are flushed to zero while it runs; the caller's flags are restored.
    virtual void process(float** in, float** out, int count);
    // Renders count frames, at most the block size, into the temporary buffers.
    virtual void processBlock(float** in, float** out, int count) = 0;

protected:
    float m_fSampleRate;
    int m_nNumIn;
    int m_nNumOut;
    int m_nBlockSize;
    std::unique_ptr<float[]> m_pTempStore; // numOut x blockSize samples, zeroed
    std::unique_ptr<float*[]> m_ppTemp;    // numOut channel pointers into the store
    std::unique_ptr<float*[]> m_ppPieceIn; // input pointers advanced to the current piece
};
