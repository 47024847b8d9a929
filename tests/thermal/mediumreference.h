// A reference of its own for media whose temperature follows the heat they take up: heat
// conduction across a slab or a round bar in one dimension, by finite volumes on a uniform grid
// of nodes (the surface nodes with half a cell), backward Euler in short steps, every face
// exchanging heat with a lumped medium: one of a fixed temperature, a tank (the heat it took up
// over its capacity) or a flow (the heat it takes up per second over its flow's capacity).
// Properties and coefficients are taken at each step's start temperatures; the face's medium is
// solved together with the face's node, so the balance of body and media is exact step by step.
// It shares nothing with the finite-element solver.
#pragma once

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

namespace mediumreference
{
struct SProperties
{
    double rhoCp = 0.0;   ///< J m-3 K-1
    double lambda = 0.0;  ///< W m-1 K-1
};

struct SMedium
{
    enum EKind
    {
        Fixed,  ///< at temperature all the time
        Tank,   ///< capacity C: C dTm/dt = F (P + Q)
        Flow    ///< flow capacity W = mass flow x specific heat: W (Tm - temperature) = F (P + Q)
    };
    EKind  kind = Fixed;
    double temperature = 20.0;  ///< Fixed: its temperature; Tank: at the start; Flow: the inflow's
    double capacity = 0.0;      ///< Tank: J/K; Flow: W/K; for the whole body (its faces' area)
    double power = 0.0;         ///< W added to the medium
    double efficiency = 1.0;
    std::function<double(double)> alpha;  ///< W m-2 K-1 at a surface temperature
};

struct SBody
{
    bool   cylinder = false;  ///< a round bar (radius size); else a slab (thickness size)
    double size = 0.0;        ///< m
    /// A bar's length, or the area of each of a slab's faces, that the media's capacities cool.
    double extent = 1.0;
    double start = 850.0;  ///< deg C, uniform
    std::function<SProperties(double)> properties;
    /// A slab: [0] at x = 0, [1] at x = size (no medium: insulated); a bar: [0] at its surface.
    std::vector<SMedium> faces;
};

/// The state at one time.
struct SState
{
    double              time = 0.0;
    std::vector<double> nodes;   ///< deg C, from x = 0 (the bar's axis) to x = size
    std::vector<double> media;   ///< deg C, per face
    std::vector<double> heatOut;  ///< J given off through each face since the start
    double              heatLost = 0.0;  ///< J the body lost since the start, step by step C (T0 - T1)
};

/// Runs aBody for aDuration s in steps of aDt on aCells cells; keeps the state every aEvery
/// steps (and the last). The first state is the start, its media as a face sees them then.
inline std::vector<SState> Run(const SBody& aBody, double aDuration, int aCells, double aDt, int aEvery = 1)
{
    const int    n = aCells + 1;
    const double dx = aBody.size / aCells;
    const auto   radius = [&](double x) { return aBody.cylinder ? x : 1.0; };
    // Per node: its volume and the area of the face towards the next node, for the extent.
    const double scale = aBody.cylinder ? 2.0 * std::numbers::pi * aBody.extent : aBody.extent;
    std::vector<double> volume(n), area(n, 0.0);
    for (int i = 0; i < n; ++i)
    {
        const double lo = std::max(0.0, (i - 0.5) * dx), hi = std::min(aBody.size, (i + 0.5) * dx);
        volume[i] = aBody.cylinder ? 0.5 * (hi * hi - lo * lo) * scale : (hi - lo) * scale;
        if (i + 1 < n)
            area[i] = radius((i + 0.5) * dx) * scale;
    }
    const std::size_t faces = aBody.faces.size();
    const int         faceNode[2] = {aBody.cylinder ? n - 1 : 0, n - 1};
    const double      faceArea = aBody.cylinder ? aBody.size * scale : scale;

    std::vector<double> t(n, aBody.start), media(faces), heatOut(faces, 0.0);
    for (std::size_t f = 0; f < faces; ++f)
        media[f] = aBody.faces[f].temperature;
    std::vector<double> c(n), a(n), b(n), d(n), g(n);
    // A face's medium solved with the face's node T: with G = h A,
    //   tank: C (Tm - Tm0) / dt = F (P + G (T - Tm)),   flow: W (Tm - Tin) = F (P + G (T - Tm)),
    // that is Tm = (c0 + F G T) / (c1 + F G); the heat out of the body G (T - Tm) is then
    // G' (T - c0 / c1) with G' = G c1 / (c1 + F G). A fixed medium: G' = G, c0 / c1 = its temperature.
    const auto faceOf = [&](std::size_t f, double aTs, double aDt, double& aConductance, double& aToward) {
        const SMedium& m = aBody.faces[f];
        const double   h = m.alpha(aTs) * faceArea;
        double         c0 = m.temperature, c1 = 1.0, fh = 0.0;
        if (m.kind == SMedium::Tank)
            c1 = m.capacity / aDt, c0 = c1 * media[f] + m.efficiency * m.power, fh = m.efficiency * h;
        else if (m.kind == SMedium::Flow)
            c1 = m.capacity, c0 = c1 * m.temperature + m.efficiency * m.power, fh = m.efficiency * h;
        aConductance = h * c1 / (c1 + fh);
        aToward = c0 / c1;
    };
    std::vector<SState> states;
    double              lost = 0.0;
    const auto keep = [&](double aTime) {
        SState s;
        s.time = aTime;
        s.nodes = t;
        s.media = media;
        s.heatOut = heatOut;
        s.heatLost = lost;
        states.push_back(std::move(s));
    };
    // At the start a flow leaves as the start surface heats it.
    for (std::size_t f = 0; f < faces; ++f)
        if (aBody.faces[f].kind == SMedium::Flow)
        {
            double conductance = 0.0, toward = 0.0;
            const double ts = t[faceNode[f]];
            faceOf(f, ts, aDt, conductance, toward);
            media[f] = ts - conductance * (ts - toward) / (aBody.faces[f].alpha(ts) * faceArea);
        }
    keep(0.0);
    const int steps = std::max(1, static_cast<int>(std::lround(aDuration / aDt)));
    const double dt = aDuration / steps;
    for (int k = 1; k <= steps; ++k)
    {
        std::fill(a.begin(), a.end(), 0.0);
        std::fill(b.begin(), b.end(), 0.0);
        std::fill(g.begin(), g.end(), 0.0);
        for (int i = 0; i < n; ++i)
        {
            c[i] = aBody.properties(t[i]).rhoCp * volume[i] / dt;
            b[i] = c[i];
            d[i] = c[i] * t[i];
        }
        for (int i = 0; i + 1 < n; ++i)
        {
            const double lambda = aBody.properties(0.5 * (t[i] + t[i + 1])).lambda;
            const double k2 = lambda * area[i] / dx;
            b[i] += k2;
            b[i + 1] += k2;
            a[i + 1] -= k2;  // below the diagonal: row i + 1, column i
            g[i] -= k2;      // above: row i, column i + 1
        }
        std::vector<double> conductance(faces), toward(faces);
        for (std::size_t f = 0; f < faces; ++f)
        {
            if (!aBody.faces[f].alpha)
                continue;
            faceOf(f, t[faceNode[f]], dt, conductance[f], toward[f]);
            b[faceNode[f]] += conductance[f];
            d[faceNode[f]] += conductance[f] * toward[f];
        }
        // Thomas: a sub-, b main, g super-diagonal.
        for (int i = 1; i < n; ++i)
        {
            const double w = a[i] / b[i - 1];
            b[i] -= w * g[i - 1];
            d[i] -= w * d[i - 1];
        }
        const std::vector<double> before = t;
        t[n - 1] = d[n - 1] / b[n - 1];
        for (int i = n - 2; i >= 0; --i)
            t[i] = (d[i] - g[i] * t[i + 1]) / b[i];
        for (int i = 0; i < n; ++i)
            lost += c[i] * dt * (before[i] - t[i]);
        for (std::size_t f = 0; f < faces; ++f)
        {
            if (!aBody.faces[f].alpha)
                continue;
            const double q = conductance[f] * (t[faceNode[f]] - toward[f]);  // W out of the body
            heatOut[f] += q * dt;
            const SMedium& m = aBody.faces[f];
            if (m.kind == SMedium::Tank)
                media[f] += dt * m.efficiency * (m.power + q) / m.capacity;
            else if (m.kind == SMedium::Flow)
                media[f] = m.temperature + m.efficiency * (m.power + q) / m.capacity;
        }
        if (k % aEvery == 0 || k == steps)
            keep(k * dt);
    }
    return states;
}

/// The temperature of aStates' node aNode at aTime, linear between the kept states.
inline double At(const std::vector<SState>& aStates, double aTime, const std::function<double(const SState&)>& aValue)
{
    for (std::size_t k = 1; k < aStates.size(); ++k)
        if (aStates[k].time >= aTime - 1e-9)
        {
            const SState &p = aStates[k - 1], &q = aStates[k];
            const double  share = q.time > p.time ? (aTime - p.time) / (q.time - p.time) : 1.0;
            return aValue(p) + std::clamp(share, 0.0, 1.0) * (aValue(q) - aValue(p));
        }
    return aValue(aStates.back());
}
} // namespace mediumreference
