#!/usr/bin/env python3
"""A model of the DSP-1's single-precision commands (projection set-up,
screen to ground, raster lines, object projection), written from their
formulas independently of the emulator. It runs a fixed list of commands on a
fresh chip and writes data/dsp1_float_cases.txt, which dsp1_float_test reads
(with --check it only compares its output with that file):
one command per line, "CC p0 p1 ... : r0 r1 ...", words in hex. A raster
line lists the bytes of three lines read back to back."""
import math
import os
import struct
import sys

INF = float('inf')
NAN = float('nan')


def f32(x):
    """Rounds a double to single precision (nearest even)."""
    if math.isnan(x) or math.isinf(x):
        return x
    try:
        return struct.unpack('<f', struct.pack('<f', x))[0]
    except OverflowError:
        return math.copysign(INF, x)


def fdiv(a, b):
    """Division with IEEE results for a zero divisor."""
    if b == 0:
        if a == 0 or math.isnan(a):
            return NAN
        return math.copysign(INF, a) * math.copysign(1.0, b)
    return a / b


def dfunc(f, x):
    if math.isnan(x) or math.isinf(x):
        return NAN
    return f(x)


def sinf(x): return f32(dfunc(math.sin, x))
def cosf(x): return f32(dfunc(math.cos, x))
def tanf(x): return f32(dfunc(math.tan, x))


def f_add(a, b): return f32(a + b)
def f_sub(a, b): return f32(a - b)
def f_mul(a, b): return f32(a * b)
def f_div(a, b): return f32(fdiv(a, b))


def to_int(f):
    if math.isnan(f):
        return 0
    if f >= 2147483648.0:
        return 2147483647
    if f < -2147483648.0:
        return -2147483648
    return int(f)


def word(v): return v & 0xFFFF


def signed16(v):
    v &= 0xFFFF
    return v - 0x10000 if v & 0x8000 else v


def signed32(v):
    v &= 0xFFFFFFFF
    return v - 0x100000000 if v & 0x80000000 else v


def lim(f):
    if math.isnan(f):
        return -32768
    if f < -32768.0:
        f = -32768.0
    if f > 32767.0:
        f = 32767.0
    return to_int(f)


def clampf(f):
    if f < -32768.0:
        return -32768.0
    if f > 32767.0:
        return 32767.0
    return f


K = 3.1416 / 32768

SIN_F, COS_F, SIN_X, COS_X = [], [], [], []
for i in range(2048):
    x = f32(i * 0.0030679615757712823)
    SIN_F.append(sinf(x))
    COS_F.append(cosf(x))
    SIN_X.append(to_int(f_mul(sinf(x), 65536.0)))
    COS_X.append(to_int(f_mul(cosf(x), 65536.0)))


class Chip:
    def __init__(self):
        self.fx = self.fy = self.fz = 0
        self.eye_distance = self.screen_distance = 0
        self.azimuth = self.zenith = 0
        self.eye_x = self.eye_y = self.eye_z = 0.0
        self.pitch = self.heading = 0.0
        self.offset = 0
        self.cx = self.cy = 0.0
        self.gx = self.gy = 0.0
        self.line = 0
        self.raster_out = [0, 0, 0, 0]

    def setup(self, fx, fy, fz, le, sd, az, zen):
        self.fx, self.fy, self.fz = signed16(fx), signed16(fy), signed16(fz)
        self.eye_distance, self.screen_distance = signed16(le), signed16(sd)
        self.azimuth, self.zenith = az & 0xFFFF, zen & 0xFFFF
        iz, ia = self.zenith >> 5, self.azimuth >> 5
        nx = f_mul(SIN_F[iz], SIN_F[ia])
        ny = f_mul(SIN_F[iz], COS_F[ia])
        nz = -COS_F[iz]
        e = float(self.eye_distance)
        self.eye_x = f_sub(float(self.fx), f_mul(nx, e))
        self.eye_y = f_sub(float(self.fy), f_mul(ny, e))
        self.eye_z = f_sub(float(self.fz), f_mul(nz, e))
        d = self.screen_distance
        flipped = False
        if 30848.0 <= d < 47232.0:
            d = signed16(0xF100 - d)
            flipped = True
        theta0 = f32((self.zenith - 0x4000) * K)
        horizon = signed16(to_int(f_mul(float(d), tanf(theta0))))
        vo = 0
        if ((d - 0x3880) & 0xFFFF) <= 0x4000:
            theta1 = f32((self.zenith - 0x7880) * K)
            vo = to_int(f_mul(float(d), tanf(theta1)))
            horizon = signed16(horizon - vo)
        if flipped:
            vo = -vo
        self.pitch = theta0
        self.heading = f32(self.azimuth * K)
        if tanf(self.pitch) == 0.0 or self.pitch > -0.15:
            self.pitch = f32(-0.15)
            self.offset = signed16(horizon + 38)
        else:
            self.offset = 0
        cot = f_div(1.0, tanf(self.pitch))
        sh, ch = sinf(self.heading), cosf(self.heading)
        ffx, ffy, ffz = float(self.fx), float(self.fy), float(self.fz)
        centre_x = to_int(f_sub(ffx, f_mul(f_mul(ffz, cot), sh)))
        centre_y = to_int(f_add(f_mul(f_mul(ffz, cot), ch), ffy))
        self.cx = clampf(f_sub(self.eye_x, f_mul(f_mul(self.eye_z, cot), sh)))
        self.cy = clampf(f_add(f_mul(f_mul(self.eye_z, cot), ch), self.eye_y))
        return [word(vo), word(horizon), word(centre_x), word(centre_y)]

    def ground(self, theta, phi, h):
        if tanf(theta) == 0.0:
            theta = f32(theta + 0.001)
        x = f_add(f_div(-f_mul(sinf(phi), self.eye_z), tanf(theta)), self.eye_x)
        y = f_add(f_div(f_mul(cosf(phi), self.eye_z), tanf(theta)), self.eye_y)
        g = f_div(self.eye_z, f_mul(float(self.screen_distance), sinf(theta)))
        side = f32(phi + math.pi / 2)
        x = f_sub(x, f_mul(f_mul(sinf(side), h), g))
        y = f_add(f_mul(f_mul(cosf(side), h), g), y)
        self.gx, self.gy = x, y
        return x, y

    def line_angle(self, v):
        t = f_div(v, float(self.screen_distance))
        theta = f_sub(self.pitch, f32(t / (1 + t * t * 0.28)))
        if cosf(theta) == 0.0:
            theta = f32(theta + 0.001)
        return theta

    def screen_to_ground(self, h, v):
        if self.screen_distance != 0:
            self.ground(self.line_angle(float(signed16(v))), self.heading, float(signed16(h)))
        return [word(to_int(self.gx)), word(to_int(self.gy))]

    def raster_line(self):
        if self.line == 0:
            self.line = 1
            return list(self.raster_out)
        v = float(self.line - self.offset)
        a = c = 0
        x0, y0 = self.gx, self.gy
        if self.screen_distance != 0:
            theta = self.line_angle(v)
            x0, y0 = self.ground(theta, self.heading, 0.0)
            xl, yl = self.ground(theta, self.heading, -128.0)
            xr, yr = self.ground(theta, self.heading, 127.0)
            a, c = lim(f_sub(xr, xl)), lim(f_sub(yr, yl))
        b = d = 0
        if v != 0.0:
            inv = f_div(1.0, v)
            b = lim(f_mul(f_mul(f_sub(x0, self.cx), 256.0), inv))
            d = lim(f_mul(f_mul(f_sub(y0, self.cy), 256.0), inv))
        self.line = signed16(self.line + 1)
        self.raster_out = [word(a), word(b), word(c), word(d)]
        return list(self.raster_out)

    def raster(self, first, lines):
        self.line = signed16(first)
        out = []
        for _ in range(lines):
            out += self.raster_line()
        return out

    def project(self, x, y, z):
        dx, dy, dz = signed16(x) - self.fx, signed16(y) - self.fy, signed16(z) - self.fz
        ia = ((0x8000 - self.azimuth) & 0xFFFF) >> 5
        iz = ((-self.zenith) & 0xFFFF) >> 5
        sa, ca, sz, cz = SIN_X[ia], COS_X[ia], SIN_X[iz], COS_X[iz]
        p = signed32((dx * sa + ca * dy) >> 16)
        q = signed32((dx * ca - sa * dy) >> 16)
        r = signed32(signed32((p * sz + cz * dz) >> 16) - self.eye_distance)
        t = signed32((p * cz - sz * dz) >> 16)
        if r >= 0:
            return [0, 224, 0xFFFF]
        n = -r

        def quotient(a, b):
            qv = abs(a) // abs(b)
            return qv if (a >= 0) == (b > 0) else -qv
        h = quotient(signed32(self.screen_distance * -q), n)
        v = quotient(signed32(self.screen_distance * -t), n)
        scale = quotient(self.screen_distance * 256, n)
        scale = max(0, min(0xFFFF, scale))
        return [word(h), word(v), scale]


RASTER_LINES = 3

# (code, parameter words); the views cover level and steep tilts, the flipped
# screen distances 30848..32767, a zero screen distance and wrapped angles.
SEQUENCE = [
    (0x0A, [5]),
    (0x0E, [10, 20]),
    (0x02, [0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000]),
    (0x0A, [40]),
    (0x02, [0x0100, 0x0200, 0x0080, 0x0200, 0x0180, 0x1000, 0x3000]),
    (0x0E, [0, 0]),
    (0x0E, [0x0040, 0xFFC0]),
    (0x0E, [0xFF80, 0x0070]),
    (0x0A, [0]),
    (0x0A, [1]),
    (0x0A, [100]),
    (0x06, [0x0100, 0x0200, 0x0080]),
    (0x06, [0x0180, 0x0280, 0x0000]),
    (0x06, [0x0000, 0x0000, 0x0000]),
    (0x12, [0x0400, 0xFC00, 0x0040, 0x0300, 0x0100, 0xC000, 0x2400]),
    (0x1E, [0x0010, 0x0020]),
    (0x1A, [0x0050]),
    (0x26, [0x0420, 0xFC40, 0x0000]),
    (0x26, [0x0400, 0xFC00, 0x0400]),
    (0x22, [0x1000, 0x2000, 0x0200, 0x0800, 0x7900, 0x8000, 0x3C00]),
    (0x2E, [0x0000, 0x0050]),
    (0x2A, [0x00C0]),
    (0x36, [0x1100, 0x2100, 0x0000]),
    (0x32, [0xF000, 0x0800, 0x0100, 0x0100, 0x7FFF, 0x4000, 0x7800]),
    (0x3E, [0x0005, 0x0006]),
    (0x3A, [0x0020]),
    (0x06, [0xF100, 0x0900, 0x0000]),
    (0x02, [0x0000, 0x0000, 0x0000, 0x0100, 0x0100, 0x0000, 0x4000]),
    (0x0E, [0x0010, 0x0010]),
    (0x0A, [0x0010]),
    (0x0A, [0x0026]),
    (0x06, [0x0040, 0x0000, 0x0000]),
    (0x02, [0x0200, 0x0200, 0x0100, 0x0400, 0x00A0, 0xF000, 0x2000]),
    (0x0A, [0x7FFF]),
    (0x06, [0x8000, 0x7FFF, 0x8000]),
    (0x02, [0x0000, 0x0000, 0x0100, 0x0100, 0x0000, 0x2000, 0x2000]),
    (0x0E, [0x0010, 0x0010]),
    (0x0A, [0x0010]),
    (0x06, [0x0010, 0x0020, 0x0000]),
    (0x02, [0x0000, 0x0000, 0x0100, 0x0200, 0xFF00, 0x4000, 0x3000]),
    (0x0E, [0x0020, 0x0030]),
    (0x0A, [0x0030]),
    (0x06, [0x0030, 0x0040, 0x0000]),
    (0x02, [0x7FFF, 0x8000, 0x7FFF, 0x7FFF, 0x0001, 0xFFFF, 0x8000]),
    (0x0E, [0x7FFF, 0x8000]),
    (0x0A, [0x00E0]),
    (0x06, [0x8000, 0x7FFF, 0x0000]),
]


def run():
    chip = Chip()
    lines = []
    for code, words in SEQUENCE:
        group = code & 0x0F
        if group == 0x02:
            out = chip.setup(*words)
        elif group == 0x0E:
            out = chip.screen_to_ground(*words)
        elif group == 0x0A:
            out = chip.raster(words[0], RASTER_LINES)
        else:
            out = chip.project(*words)
        lines.append('%02X %s : %s' % (code, ' '.join('%04X' % w for w in words),
                                       ' '.join('%04X' % w for w in out)))
    return lines


if __name__ == '__main__':
    here = os.path.dirname(os.path.abspath(__file__))
    target = os.path.join(here, 'data', 'dsp1_float_cases.txt')
    text = '\n'.join(run()) + '\n'
    if sys.argv[1:] == ['--check']:
        with open(target) as f:
            if f.read() != text:
                sys.exit('%s is not the output of this model' % target)
    else:
        with open(target, 'w') as f:
            f.write(text)
