// Anchor for the precompiled test headers.
