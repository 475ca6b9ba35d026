"""The program's text for the peers of the side-by-side comparison: its float format and
the rows of a frequency table."""
import math


def fmt(x):
    """The program's float format: plain with six places for 1e-4 <= |x| < 1e7, else
    exponent notation with six; trailing zeros dropped."""
    a = abs(x)
    if a != 0 and (a < 1e-4 or a >= 1e7):
        mant, exp = f"{x:.6e}".split("e")
        mant = mant.rstrip("0").rstrip(".")
        return f"{mant}e{exp}"
    text = f"{x:.6f}".rstrip("0").rstrip(".")
    return "-0" if text == "-0" and math.copysign(1, x) < 0 else text


def write_table(out, title, label, uniq, counts):
    out.write(title)
    out.write("".join(f"\n\n\t{label}{i + 1}= {fmt(float(v))} F1= {c}"
                      for i, (v, c) in enumerate(zip(list(uniq), list(counts)))))


