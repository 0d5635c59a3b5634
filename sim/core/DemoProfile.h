#pragma once

class RegisterStore;

// A demo register set that is easy to recognise in a master's display:
//   holding registers 0x0000+i = slave * 0x100 + i   (hex: 0x0100.. for slave 1)
//   holding registers 0x0100+i = slave * 1000 + i    (decimal: 1000.. for slave 1)
//   input registers   0x0000+i = 0x4000 + slave * 0x100 + i
//   coils 0..15 = 1,0,1,0..., discrete inputs 0..15 = 1,0,0,1,0,0...
// for i = 0..255. Meter-family profiles fill a store the same way.
void LoadDemoProfile(RegisterStore &store, int slave);
