#!/usr/bin/python3
"""Peers of the core benchmark, on the identical grids of corner values that
core_bench wrote: a vectorised numpy field (sphere scenes), scikit-image's
classic marching cubes, and VTK's vtkFlyingEdges3D on one thread. Prints the
figures and the ratios against our generate_mesh. Times are CPU times of the
calling thread (the machine may be shared), best of several runs."""
import sys
import time
from pathlib import Path

import numpy as np
import vtk
from skimage import measure
from vtk.util import numpy_support

ISO = 0.5


def cpu_ms(fn, repeats):
    best, result = None, None
    for _ in range(repeats):
        start = time.thread_time()
        result = fn()
        elapsed = (time.thread_time() - start) * 1000
        best = elapsed if best is None else min(best, elapsed)
    return best, result


def read_grid(path):
    raw = path.read_bytes()
    nx, ny, nz = np.frombuffer(raw, dtype="<u4", count=3)
    off = 12
    x = np.frombuffer(raw, dtype="<f4", count=nx, offset=off); off += 4 * nx
    y = np.frombuffer(raw, dtype="<f4", count=ny, offset=off); off += 4 * ny
    z = np.frombuffer(raw, dtype="<f4", count=nz, offset=off); off += 4 * nz
    values = np.frombuffer(raw, dtype="<f8", offset=off).reshape(nz, ny, nx)
    return x.astype(np.float64), y.astype(np.float64), z.astype(np.float64), values


def numpy_field(x, y, z, spheres):
    """Sum of the Gelspheres' kernels, each over the sub-box of corners it can reach."""
    field = np.zeros((len(z), len(y), len(x)))
    c = x[1] - x[0]
    for cx, cy, cz, strength, r2, r4, r6 in spheres:
        reach = np.sqrt(r2)
        i0, i1 = np.searchsorted(x, [cx - reach - c, cx + reach + c])
        j0, j1 = np.searchsorted(y, [cy - reach - c, cy + reach + c])
        # z runs downward
        k0, k1 = np.searchsorted(-z, [-(cz + reach + c), -(cz - reach - c)])
        dx = x[i0:i1] - cx
        dy = y[j0:j1] - cy
        dz = z[k0:k1] - cz
        d2 = dx[None, None, :] ** 2 + dy[None, :, None] ** 2 + dz[:, None, None] ** 2
        d4 = d2 * d2
        k = strength * (1.0 - 2.444444444 * d2 / r2 + 1.888888889 * d4 / r4 - 0.444444444 * (d4 * d2) / r6)
        field[k0:k1, j0:j1, i0:i1] += np.where(d2 < r2, k, 0.0)
    return field


def flying_edges(values):
    nz, ny, nx = values.shape
    image = vtk.vtkImageData()
    image.SetDimensions(int(nx), int(ny), int(nz))
    image.GetPointData().SetScalars(numpy_support.numpy_to_vtk(values.ravel(), deep=False))
    fe = vtk.vtkFlyingEdges3D()
    fe.SetInputData(image)
    fe.SetValue(0, ISO)
    fe.ComputeNormalsOn()
    fe.Update()
    return fe.GetOutput().GetNumberOfPolys()


def main(folder):
    folder = Path(folder)
    vtk.vtkSMPTools.SetBackend("Sequential")
    rows = [line.split("\t") for line in (folder / "ours.tsv").read_text().splitlines()]
    print(f"{'scene':10} {'res':>4} {'ours_ms':>9} {'np_field':>9} {'field_eq':>8} {'skimage':>9} {'sk_faces':>9} "
          f"{'FE_ms':>8} {'FE_faces':>9} {'our_faces':>9} {'faces':>6} {'ratio':>6}")
    for name, res, corners, field_ms, mesh_ms, faces, verts, spheres_only in rows:
        x, y, z, values = read_grid(folder / f"{name}_{res}.grid")
        big = int(corners) > 2_000_000
        repeats = 2 if big else 5
        np_ms, field_eq = float("nan"), "-"
        if spheres_only == "1":
            spheres = np.fromfile(folder / f"{name}.spheres", dtype="<f8").reshape(-1, 7)
            np_ms, field = cpu_ms(lambda: numpy_field(x, y, z, spheres), repeats)
            field_eq = "exact" if np.array_equal(field, values) else f"{np.abs(field - values).max():.1e}"
        volume = np.ascontiguousarray(values)
        sk_ms, sk = cpu_ms(lambda: measure.marching_cubes(volume, ISO, method="lorensen"), repeats)
        fe_ms, fe_faces = cpu_ms(lambda: flying_edges(volume), repeats)
        sk_faces = len(sk[1])
        faces = int(faces)
        same = "same" if faces == sk_faces == fe_faces else "DIFF"
        pipeline = (np_ms if spheres_only == "1" else float(field_ms)) + fe_ms
        ratio = float(mesh_ms) / pipeline
        print(f"{name:10} {res:>4} {float(mesh_ms):9.1f} {np_ms:9.1f} {field_eq:>8} {sk_ms:9.1f} {sk_faces:9d} "
              f"{fe_ms:8.1f} {fe_faces:9d} {faces:9d} {same:>6} {ratio:6.2f}", flush=True)
    print("ratio = our generate_mesh / (numpy field + Flying Edges); for the mixed scene the field part is ours.")


if __name__ == "__main__":
    main(sys.argv[1])
