#!/usr/bin/python3
"""The curve tracer on charts made by plotting tools, through the whole program.

Draws charts of known functions with matplotlib and gnuplot (several styles each), imports each
PNG with `grafmess --import` on the plot area's own corners (so the check measures the tracer,
not the frame finder), calibrates a headless run on the imported plot's corners, traces
the curve with `trace X Y` from a pixel on it and reads TABELLE.TMP back to pixels through that
calibration. For each chart it prints the points, those farther than 1.5 px from the true
curve's centre line, and the share of the curve's extent inside the plot that a point lies
within 6 px of. Exploration only: nothing in the tests needs it.

usage: trace_charts.py GRAFMESS START_PICTURE [OUT_DIR] [CHART ...]
"""
import math
import os
import re
import shutil
import subprocess
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
import numpy as np  # noqa: E402

DPI = 100


class Chart:
    def __init__(self, name):
        self.name = name
        self.curve = None  # (xs, ys) of the traced curve, data units
        self.pick_x = None  # data abscissa where the trace starts
        self.pick_t = None  # or a parameter index into curve
        self.xlim = self.ylim = None
        self.log_x = self.log_y = False
        self.bbox = None  # plot area in PNG pixels: left, top, right, bottom (edges)
        self.png = None


def finish_mpl(chart, fig, ax, out):
    fig.canvas.draw()
    chart.xlim, chart.ylim = ax.get_xlim(), ax.get_ylim()
    chart.log_x = ax.get_xscale() == "log"
    chart.log_y = ax.get_yscale() == "log"
    b = ax.get_window_extent()
    h = fig.get_size_inches()[1] * DPI
    chart.bbox = (b.x0, h - b.y1, b.x1, h - b.y0)
    chart.png = os.path.join(out, chart.name + ".png")
    fig.savefig(chart.png, dpi=DPI)
    plt.close(fig)


def mpl_charts(out):
    charts = []
    x = np.linspace(0, 10, 2000)

    def new(name, **kw):
        c = Chart(name)
        fig, ax = plt.subplots(figsize=(6.4, 4.8), dpi=DPI, **kw)
        return c, fig, ax

    c, fig, ax = new("mpl_sine_default")
    ax.plot(x, np.sin(x))
    c.curve, c.pick_x = (x, np.sin(x)), 3.0
    finish_mpl(c, fig, ax, out)
    charts.append(c)

    c, fig, ax = new("mpl_two_grid_legend")
    ax.plot(x, np.sin(x), label="sin")
    ax.plot(x, np.cos(x), label="cos")
    ax.grid(True)
    ax.legend(loc="upper right")
    c.curve, c.pick_x = (x, np.sin(x)), 2.0
    finish_mpl(c, fig, ax, out)
    charts.append(c)

    c, fig, ax = new("mpl_three_dashed_grid")
    for k in range(3):
        ax.plot(x, np.sin(x + k), label=f"k={k}")
    ax.grid(True, linestyle="--")
    ax.legend(loc="lower left")
    c.curve, c.pick_x = (x, np.sin(x + 1)), 4.0
    finish_mpl(c, fig, ax, out)
    charts.append(c)

    c, fig, ax = new("mpl_parabola_leaves")
    ax.plot(x, (x - 4) ** 2, linewidth=2.5)
    ax.set_xlim(0, 10)
    ax.set_ylim(0, 20)
    ax.grid(True, linestyle=":")
    c.curve, c.pick_x = (x, (x - 4) ** 2), 4.5
    finish_mpl(c, fig, ax, out)
    charts.append(c)

    c, fig, ax = new("mpl_markers")
    xm = np.linspace(0, 10, 21)
    ax.plot(xm, np.sqrt(xm) * 2, "o-", label="data")
    ax.grid(True)
    ax.legend(loc="upper left")
    c.curve, c.pick_x = (xm, np.sqrt(xm) * 2), 3.25
    finish_mpl(c, fig, ax, out)
    charts.append(c)

    c, fig, ax = new("mpl_loglog")
    xl = np.logspace(0, 3, 2000)
    ax.loglog(xl, 3 * xl**1.5)
    ax.grid(True, which="both")
    c.curve, c.pick_x = (xl, 3 * xl**1.5), 20.0
    finish_mpl(c, fig, ax, out)
    charts.append(c)

    c, fig, ax = new("mpl_black")
    ax.plot(x, np.exp(-x / 3) * np.cos(2 * x), color="k")
    ax.grid(True, color="k", linestyle="-", linewidth=0.8)
    c.curve, c.pick_x = (x, np.exp(-x / 3) * np.cos(2 * x)), 0.8
    finish_mpl(c, fig, ax, out)
    charts.append(c)

    c, fig, ax = new("mpl_steep")
    ax.plot(x, np.tanh(6 * (x - 5)), color="tab:red")
    ax.grid(True)
    c.curve, c.pick_x = (x, np.tanh(6 * (x - 5))), 2.0
    finish_mpl(c, fig, ax, out)
    charts.append(c)

    c, fig, ax = new("mpl_hysteresis")
    t = np.linspace(0, 2 * np.pi, 3000)
    hx, hy = 2 * np.cos(t), np.tanh(3 * np.cos(t - 0.6))
    ax.plot(hx, hy, color="tab:blue")
    ax.grid(True)
    c.curve, c.pick_t = (hx, hy), 0
    finish_mpl(c, fig, ax, out)
    charts.append(c)

    c, fig, ax = new("mpl_errorbars")
    xe = np.linspace(0.5, 9.5, 10)
    ax.errorbar(xe, np.log(xe + 1), yerr=0.15, capsize=3)
    c.curve, c.pick_x = (xe, np.log(xe + 1)), 3.0
    finish_mpl(c, fig, ax, out)
    charts.append(c)
    c, fig, ax = new("mpl_legend_over_curve")
    ax.plot(x, 0.5 * np.sin(x), label="a curve behind its legend")
    ax.plot(x, 0.5 * np.cos(x) - 0.6, label="another")
    ax.legend(loc="center")
    c.curve, c.pick_x = (x, 0.5 * np.sin(x)), 2.0
    finish_mpl(c, fig, ax, out)
    charts.append(c)

    c, fig, ax = new("mpl_dashed_dotted_curves")
    ax.plot(x, np.sin(x), "--", label="dashed")
    ax.plot(x, np.sin(x + 1.5), ":", label="dotted")
    ax.plot(x, 0.5 * np.sin(2 * x), "-.", label="dash-dot")
    ax.legend(loc="lower left")
    c.curve, c.pick_x = (x, np.sin(x)), 2.0
    finish_mpl(c, fig, ax, out)
    charts.append(c)

    c, fig, ax = new("mpl_dotted_pick")
    ax.plot(x, np.sin(x), "--", label="dashed")
    ax.plot(x, np.sin(x + 1.5), ":", label="dotted")
    ax.legend(loc="lower left")
    c.curve, c.pick_x = (x, np.sin(x + 1.5)), 1.5
    finish_mpl(c, fig, ax, out)
    charts.append(c)

    c, fig, ax = new("mpl_trochoid_loops")
    t = np.linspace(0.3, 4 * np.pi - 0.3, 4000)
    tx, ty = t - 1.6 * np.sin(t), 1.6 * np.cos(t)
    ax.plot(tx, ty, color="tab:green")
    ax.grid(True)
    c.curve, c.pick_t = (tx, ty), 1000
    finish_mpl(c, fig, ax, out)
    charts.append(c)
    return charts


def gnuplot_chart(out, name, terminal, body, curve, pick_x, xlim, ylim, log=False):
    c = Chart(name)
    c.png = os.path.join(out, name + ".png")
    # Fixed margins in screen units so the plot area's pixels are known.
    script = f"""
set terminal {terminal} size 640,480
set output '{c.png}'
set lmargin at screen 0.1
set rmargin at screen 0.9
set tmargin at screen 0.9
set bmargin at screen 0.1
set xrange [{xlim[0]}:{xlim[1]}]
set yrange [{ylim[0]}:{ylim[1]}]
{"set logscale xy" if log else ""}
set samples 1000
{body}
"""
    subprocess.run(["gnuplot"], input=script, text=True, check=True)
    c.curve, c.pick_x, c.xlim, c.ylim = curve, pick_x, xlim, ylim
    c.log_x = c.log_y = log
    c.bbox = (64.0, 48.0, 576.0, 432.0)
    return c


def gp_charts(out):
    x = np.linspace(-5, 5, 2000)
    charts = [
        gnuplot_chart(out, "gp_cairo_two", "pngcairo", "set grid\nplot sin(x), cos(x)",
                      (x, np.sin(x)), 1.0, (-5, 5), (-1.5, 1.5)),
        gnuplot_chart(out, "gp_png_two", "png", "set grid\nplot sin(x), cos(x)",
                      (x, np.sin(x)), 1.0, (-5, 5), (-1.5, 1.5)),
        gnuplot_chart(out, "gp_cairo_points", "pngcairo",
                      "set grid\nset samples 21\nplot x**2/5 with linespoints",
                      (x, x**2 / 5), 1.2, (-5, 5), (0, 6)),
    ]
    charts.append(gnuplot_chart(out, "gp_cairo_dashed", "pngcairo dashed",
                                "set grid\nplot sin(x) dt 2 lw 2, cos(x) dt 3 lw 2",
                                (x, np.sin(x)), 1.0, (-5, 5), (-1.5, 1.5)))
    charts.append(gnuplot_chart(out, "gp_cairo_black", "pngcairo monochrome",
                                "set grid\nplot exp(-x*x/4)*cos(3*x)",
                                (x, np.exp(-x * x / 4) * np.cos(3 * x)), 0.5, (-5, 5), (-1.2, 1.2)))
    xl = np.logspace(0, 3, 2000)
    charts.append(gnuplot_chart(out, "gp_cairo_loglog", "pngcairo",
                                "set grid\nplot 3*x**1.5 title 'power'", (xl, 3 * xl**1.5),
                                20.0, (1, 1000), (1, 1e5), log=True))
    return charts


def scale(v, lim, log):
    if log:
        return (math.log10(v) - math.log10(lim[0])) / (math.log10(lim[1]) - math.log10(lim[0]))
    return (v - lim[0]) / (lim[1] - lim[0])


def unscale(f, lim, log):
    if log:
        return 10 ** (math.log10(lim[0]) + f * (math.log10(lim[1]) - math.log10(lim[0])))
    return lim[0] + f * (lim[1] - lim[0])


def number(v):
    # Plain digits: the value fields take no exponent.
    text = np.format_float_positional(v, precision=6, unique=False, fractional=False, trim="-")
    return "0" if text in ("-0", "") else text


def run(grafmess, start_picture, chart, out):
    folder = os.path.join(out, chart.name)
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    shutil.copy(start_picture, os.path.join(folder, "grafmess.pic"))
    l, t, r, b = chart.bbox
    corners = f"{l},{t},{r},{t},{r},{b},{l},{b}"
    imp = subprocess.run([grafmess, "--import", chart.png, "--corners", corners, "--output",
                          "CHART", "--dir", folder], capture_output=True, text=True)
    if imp.returncode != 0:
        return {"error": imp.stderr.strip()}
    nums = [int(v) for v in re.findall(r"-?\d+", imp.stdout.split(None, 1)[1])]
    (x1, y1), (x2, _), (_, y3) = (nums[0], nums[1]), (nums[2], nums[3]), (nums[4], nums[5])

    # Plot fractions to picture pixels (centres at whole numbers).
    def pixel(vx, vy):
        fx, fy = scale(vx, chart.xlim, chart.log_x), scale(vy, chart.ylim, chart.log_y)
        return x1 + fx * (x2 - x1), y3 + fy * (y1 - y3)

    def value(px, py):
        return (unscale((px - x1) / (x2 - x1), chart.xlim, chart.log_x),
                unscale((py - y3) / (y1 - y3), chart.ylim, chart.log_y))

    xs, ys = chart.curve
    true = np.array([pixel(a, b_) for a, b_ in zip(xs, ys) if a > 0 or not chart.log_x])
    # Densify the centre line to at most a pixel a step.
    dense = [true[0]]
    for p, q in zip(true[:-1], true[1:]):
        n = int(math.ceil(np.hypot(*(q - p))))
        for k in range(1, n + 1):
            dense.append(p + (q - p) * k / n)
    dense = np.array(dense)
    if chart.pick_x is not None:
        # Between samples the plotted line is straight in the plot's own scales.
        fx = [scale(v, chart.xlim, chart.log_x) for v in xs]
        fy = [scale(v, chart.ylim, chart.log_y) for v in ys]
        f = scale(chart.pick_x, chart.xlim, chart.log_x)
        pick = pixel(chart.pick_x, unscale(float(np.interp(f, fx, fy)), chart.ylim, chart.log_y))
    else:
        pick = pixel(xs[chart.pick_t], ys[chart.pick_t])
    origin, abscissa, ordinate = (x1, y3), (x2, y3), (x1, y1)
    script = "key Right\nkey Enter\nkey Enter\nkey Right\nkey Enter\nkey Enter\npace 1\n"
    for p in (origin, abscissa, ordinate):
        script += f"click {p[0]} {p[1]}\n"
    script += "pace 0.2\n"
    vals = [value(*origin)[0], value(*abscissa)[0], value(*origin)[1], value(*ordinate)[1]]
    for v in vals:
        script += f"type {number(v)}\nkey Del\nkey Enter\n"
    script += "type log\nkey Enter\n" if chart.log_x else "key Enter\n"
    script += "type log\nkey Enter\n" if chart.log_y else "key Enter\n"
    script += "key Enter\npace 0.5\nkey Down\nkey Enter\npace 1\n"
    script += f"trace {round(pick[0])} {round(pick[1])}\nkey Esc\npace 0.3\n"
    script += "type traced\nkey Enter\nkey Enter\n"
    with open(os.path.join(folder, "s.txt"), "w") as f:
        f.write(script)
    subprocess.run([grafmess, "--headless", "--script", "s.txt", "--screenshot", "end.png"],
                   cwd=folder, capture_output=True)
    table = os.path.join(folder, "TABELLE.TMP")
    if not os.path.exists(table):
        return {"error": "no table"}
    pts = []
    for line in open(table, encoding="latin-1"):
        f = line.split()
        if len(f) >= 3:
            try:
                vx, vy = float(f[1]), float(f[2])
            except ValueError:
                continue
            pts.append(pixel(vx, vy))
    pts = np.array(pts).reshape(-1, 2)
    off = []
    for p in pts:
        d = np.min(np.hypot(dense[:, 0] - p[0], dense[:, 1] - p[1]))
        if d > 1.5:
            off.append((round(p[0], 1), round(p[1], 1), round(d, 1)))
    inside = (dense[:, 0] > x1 + 5) & (dense[:, 0] < x2 - 5) & (dense[:, 1] > y1 + 5) & (
        dense[:, 1] < y3 - 5)
    samples = dense[inside][:: max(1, 1)]
    covered = 0
    for s in samples:
        if len(pts) and np.min(np.hypot(pts[:, 0] - s[0], pts[:, 1] - s[1])) <= 6:
            covered += 1
    cov = covered / len(samples) if len(samples) else 0
    np.savetxt(os.path.join(folder, "points.txt"), pts, fmt="%.2f")
    return {"points": len(pts), "off": len(off), "covered": cov, "pick": pick,
            "worst": sorted(off, key=lambda o: -o[2])[:4]}


def main():
    grafmess, start = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    out = os.path.abspath(sys.argv[3] if len(sys.argv) > 3 else "trace_charts")
    only = set(sys.argv[4:])
    os.makedirs(out, exist_ok=True)
    charts = mpl_charts(out) + gp_charts(out)
    print(f"{'chart':26} {'points':>6} {'off':>5} {'covered':>8}  worst off (x, y, px)")
    for c in charts:
        if only and c.name not in only:
            continue
        r = run(grafmess, start, c, out)
        if "error" in r:
            print(f"{c.name:26} error: {r['error']}")
            continue
        print(f"{c.name:26} {r['points']:6} {r['off']:5} {100 * r['covered']:7.1f}%  "
              f"pick {r['pick'][0]:.0f},{r['pick'][1]:.0f} {r['worst']}")


if __name__ == "__main__":
    main()
